#pragma once
// Written music as short texts, read into notes and chords on a grid of sixteenth notes.
#include <string>
#include <vector>

namespace score {

constexpr int kBar = 16;  // sixteenths in a bar of 4/4

struct Note {
  int pitch;   // MIDI note number
  int start;   // sixteenths from the start of the text
  int length;  // sixteenths
};

// "F#5:4 A5:2 D6:6 | r:4 D4+F#4:12": a pitch is a letter, an optional '#' or 'b' and an octave
// (C4 = 60); pitches joined by '+' sound together; 'r' is a rest. ":n" gives the length in
// sixteenths, otherwise the length before holds. '|' is a bar line and must fall on a whole bar.
std::vector<Note> Notes(const std::string& text);

struct Chord {
  int root;  // pitch class, C = 0
  bool minor;
  int start;  // sixteenths
  int length;
  std::vector<int> PitchClasses() const;  // root, third, fifth
};

// "D:16 Bm:8 G:8 | A": chord names (a root as above, 'm' for minor) with lengths as for notes.
std::vector<Chord> Chords(const std::string& text);

}  // namespace score
