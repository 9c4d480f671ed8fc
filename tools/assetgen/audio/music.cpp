// The game's three pieces of music, all in D major and built on one theme so that they belong
// together: the looping music of play, the title theme and the fanfare of the ending.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/arrangement.h"
#include "audio/audio.h"
#include "audio/instruments.h"
#include "audio/mp3.h"
#include "audio/score.h"
#include "audio/synth.h"

namespace {

using score::Chord;
using score::kBar;
using score::Note;

// The theme: a leap up to the key note that climbs on to the high F#, answered once in the air
// (ending on the dominant) and once coming home.
constexpr const char* kTheme =
    "F#5:4 A5:2 D6:6 C#6:2 D6:2 | E6:6 C#6:2 A5:8 | B5:4 D6:2 F#6:6 E6:2 D6:2 | D6:6 B5:2 G5:4 A5:4 | ";
constexpr const char* kOpenAnswer =
    "F#5:4 A5:2 D6:6 E6:2 F#6:2 | E6:6 C#6:2 A5:4 C#6:4 | B5:4 D6:4 G6:6 F#6:2 | E6:12 r:4 | ";
constexpr const char* kHomeAnswer =
    "F#5:4 A5:2 D6:6 E6:2 F#6:2 | A6:6 G6:2 F#6:4 E6:4 | D6:4 B5:4 E6:4 C#6:4 | D6:12 r:4 | ";
constexpr const char* kThemeChords = "D:16 | A | Bm | G | D | A | G:8 A:8 | D:16 | ";

// A rising run over two octaves of the scale, for the harp.
constexpr const char* kRun = "D5:1 E5 F#5 G5 A5 B5 C#6 D6 E6 F#6 G6 A6 B6 C#7 D7:2 | ";

// The chord's tones from `low` up to below `high`, ascending.
std::vector<int> Voicing(const Chord& chord, int low, int high) {
  const std::vector<int> classes = chord.PitchClasses();
  std::vector<int> pitches;
  for (int pitch = low; pitch < high; ++pitch) {
    if (std::find(classes.begin(), classes.end(), pitch % 12) != classes.end()) pitches.push_back(pitch);
  }
  return pitches;
}

// Each chord held for its length, voiced closely between `low` and `high`.
std::vector<Note> Held(const std::vector<Chord>& chords, int low, int high) {
  std::vector<Note> notes;
  for (const Chord& chord : chords) {
    for (int pitch : Voicing(chord, low, high)) notes.push_back(Note{pitch, chord.start, chord.length});
  }
  return notes;
}

// A bass line: every `step` sixteenths the chord's root (D2 to C#3) raised by the next interval
// of `pattern`, which runs on across the chords.
std::vector<Note> BassLine(const std::vector<Chord>& chords, const std::vector<int>& pattern, int step) {
  std::vector<Note> notes;
  for (const Chord& chord : chords) {
    const int root = 38 + (chord.root + 10) % 12;
    for (int at = chord.start; at < chord.start + chord.length; at += step) {
      notes.push_back(Note{root + pattern[static_cast<std::size_t>(at / step) % pattern.size()], at, step});
    }
  }
  return notes;
}

// Broken chords: every `step` sixteenths the next tone, up through the chord's five lowest tones
// from `low` and down again, eight steps to a turn; each rings on for a second step.
std::vector<Note> Arpeggio(const std::vector<Chord>& chords, int low, int step) {
  static const std::size_t kTurn[8] = {0, 1, 2, 3, 4, 3, 2, 1};
  std::vector<Note> notes;
  for (const Chord& chord : chords) {
    const std::vector<int> tones = Voicing(chord, low, low + 24);
    for (int at = chord.start; at < chord.start + chord.length; at += step) {
      notes.push_back(Note{tones[kTurn[(at / step) % 8]], at, 2 * step});
    }
  }
  return notes;
}

std::vector<Note> Transposed(std::vector<Note> notes, int semitones) {
  for (Note& note : notes) note.pitch += semitones;
  return notes;
}

// One bar of drums, a step to a character: '.' silent, 'x' a normal hit, 'X' an accent, 'o' an
// open hi-hat.
struct Groove {
  char name;
  const char* kick;
  const char* snare;
  const char* hat;
};

const Groove kGrooves[] = {
    {'F', "X.....x.X.x.....", "....X.......X...", "x.x.x.x.x.x.x.o."},  // driving
    {'L', "X.......x.......", "................", "..x...x...x...x."},  // light, hats off the beat
    {'B', "X.......x.......", "................", "Xxxxxxxxxxxxxxxx"},  // floating, soft sixteenths
    {'H', "X.........x.....", "........X.......", "x.x.x.x.x.x.x.x."},  // half time
    {'M', "X.......X.......", "....X..x....X.x.", "x.x.x.x.x.x.x.x."},  // march
    {'R', "X.......X.......", "....X...x.x.XXXX", "x.x.x.x........."},  // fill into the next bar
    {'-', "................", "................", "................"},  // silent
};

float Strength(char step) {
  switch (step) {
    case 'x': return 0.55f;
    case 'X': return 0.9f;
    case 'o': return 0.7f;
    default: return 0.0f;
  }
}

// Plays the grooves named by `bars`, one character a bar, from bar `at_bar`.
void Drums(Arrangement& piece, const std::string& bars, int at_bar) {
  for (std::size_t bar = 0; bar < bars.size(); ++bar) {
    const Groove* groove =
        std::find_if(std::begin(kGrooves), std::end(kGrooves), [&](const Groove& g) { return g.name == bars[bar]; });
    if (groove == std::end(kGrooves)) {
      std::fprintf(stderr, "assetgen: no groove '%c' in \"%s\"\n", bars[bar], bars.c_str());
      std::abort();
    }
    for (int step = 0; step < kBar; ++step) {
      const int at = (at_bar + static_cast<int>(bar)) * kBar + step;
      if (const float v = Strength(groove->kick[step])) piece.Hit(instruments::Kick(0.7f * v), at, 0.0f, 0.02f);
      if (const float v = Strength(groove->snare[step])) piece.Hit(instruments::Snare(0.45f * v), at, 0.1f, 0.15f);
      if (const float v = Strength(groove->hat[step])) {
        piece.Hit(instruments::HiHat(0.4f * v, groove->hat[step] == 'o'), at, 0.3f, 0.04f);
      }
    }
  }
}

void Crash(Arrangement& piece, int bar) { piece.Hit(instruments::Crash(0.3f), bar * kBar, -0.3f, 0.2f); }

// The music of play: 56 bars at 140 beats a minute (96 s), a loop that ends leading back into
// its start.
synth::Stereo PlayMusic() {
  Arrangement piece(140, 56);
  const std::vector<Chord> chords = score::Chords(std::string("D:16 | A | Bm | G:8 A:8 | ")  // intro
                                                  + kThemeChords + kThemeChords              // theme
                                                  +
                                                  "G:16 | A | F#m | Bm | G | A | D | D | "
                                                  "G | A | F#m | Bm | Em | G | A | A | "  // the soaring middle
                                                  "Bm | G | D | A | Bm | G | Em | A | "   // bells alone
                                                  + kThemeChords                          // theme again
                                                  + "G:16 | A | Bm | A | ");              // back to the start
  // The soaring middle: a line climbing over the subdominant, and its answer, which the bells
  // double an octave up.
  const std::string soaring_answer =
      "D6:8 B5:4 G6:4 | E6:8 C#6:4 A6:4 | F#6:6 E6:2 C#6:8 | D6:6 E6:2 F#6:8 | "
      "G6:6 F#6:2 E6:4 B5:4 | D6:6 E6:2 G6:8 | A6:12 G6:2 F#6:2 | E6:12 r:4 | ";
  const std::string soaring =
      "B5:8 D6:4 G6:4 | E6:8 A6:4 E6:4 | C#6:8 A5:4 F#5:4 | D6:12 C#6:2 B5:2 | "
      "B5:4 D6:4 G6:6 F#6:2 | E6:4 A6:6 G6:2 F#6:2 E6:2 | F#6:12 E6:2 D6:2 | "
      "D6:8 r:4 A5:2 C#6:2 | " +
      soaring_answer;
  const std::string theme = std::string(kTheme) + kOpenAnswer + kTheme + kHomeAnswer;

  piece.Play(instruments::Lead, score::Notes(theme + soaring), 4, 0.3f, 0.0f, 0.25f);
  piece.Play(instruments::Lead, score::Notes(std::string(kTheme) + kHomeAnswer), 44, 0.3f, 0.0f, 0.25f);
  piece.Play(instruments::Lead, score::Notes("B5:8 D6:8 | C#6:8 E6:8 | D6:8 F#6:8 | E6:12 r:4 |"), 52, 0.3f, 0.0f,
             0.25f);

  // Bells: a call in the intro, the soaring answer an octave up, and the middle eight alone.
  piece.Play(instruments::Celesta,
             score::Notes("D6:4 F#6:4 A6:8 | C#6:4 E6:4 A6:8 | D6:4 F#6:4 B6:8 | "
                          "B6:4 A6:4 G6:4 E6:4 |"),
             0, 0.22f, 0.35f, 0.3f);
  piece.Play(instruments::Celesta, Transposed(score::Notes(soaring_answer), 12), 28, 0.1f, 0.35f, 0.3f);
  piece.Play(instruments::Celesta,
             score::Notes("F#6:6 D6:2 B5:8 | G6:6 D6:2 B5:8 | A6:6 F#6:2 D6:8 | "
                          "E6:6 C#6:2 A5:8 | B6:6 F#6:2 D6:8 | B6:6 G6:2 D6:8 | "
                          "G6:6 E6:2 B5:8 | C#6:4 E6:4 A6:4 C#7:4 |"),
             36, 0.26f, 0.2f, 0.35f);

  piece.Play(instruments::Pad, Held(chords, 55, 67), 0, 0.12f, -0.1f, 0.3f);
  piece.Play(instruments::Harp, Arpeggio(chords, 62, 1), 0, 0.35f, -0.35f, 0.25f);
  piece.Play(instruments::Bass, BassLine(chords, {0, 0, 12, 0, 0, 0, 12, 7}, 2), 0, 0.4f, 0.0f, 0.03f);

  Drums(piece, "LLLR", 0);
  Drums(piece, "FFFFFFFRFFFFFFFR", 4);
  Drums(piece, "FFFFFFFRFFFFFFFR", 20);
  Drums(piece, "BBBBBBBR", 36);
  Drums(piece, "FFFFFFFR", 44);
  Drums(piece, "FFFR", 52);
  for (int bar : {0, 4, 20, 36, 44, 52}) Crash(piece, bar);
  return piece.Loop();
}

// The title theme: a harp run, the theme once, broadly, and a last chord (10 bars at 105 beats a
// minute, about 24 s).
synth::Stereo TitleMusic() {
  Arrangement piece(105, 10);
  const std::vector<Chord> body = score::Chords(kThemeChords);
  const std::string theme = std::string(kTheme) + kHomeAnswer;

  piece.Play(instruments::Harp, score::Notes(std::string(kRun) + "r:128 | " + kRun), 0, 0.2f, -0.3f, 0.3f);
  piece.Play(instruments::Pad, Held(score::Chords(std::string("D:16 | ") + kThemeChords + "D:16 |"), 55, 67), 0, 0.12f,
             -0.1f, 0.35f);
  piece.Play(instruments::Lead, score::Notes(theme), 1, 0.28f, 0.0f, 0.3f);
  piece.Play(instruments::Celesta, Transposed(score::Notes(theme), 12), 1, 0.08f, 0.35f, 0.35f);
  piece.Play(instruments::Harp, Arpeggio(body, 62, 2), 1, 0.3f, -0.35f, 0.3f);
  piece.Play(instruments::Bass, BassLine(body, {0, 7, 12, 7}, 4), 1, 0.4f, 0.0f, 0.05f);
  piece.Play(instruments::Timpani, score::Notes("D3:16 | r:112 | D3:16 |"), 1, 0.5f, 0.0f, 0.2f);
  piece.Play(instruments::Celesta, score::Notes("D7:4 A6:4 F#6:4 D6:4 |"), 9, 0.15f, 0.35f, 0.4f);
  Drums(piece, "HHHHHHHR", 1);
  Crash(piece, 1);
  Crash(piece, 9);
  return piece.Once(1.2);
}

// The ending: a brass fanfare on the theme's leap, timpani and a last chord (6 bars at 108 beats
// a minute and a ring-out, about 16 s).
synth::Stereo ClearedMusic() {
  Arrangement piece(108, 6);
  const std::vector<Chord> chords = score::Chords("D:16 | G | A | Bm:8 G:8 | G:8 A:8 | D:16 |");
  piece.Play(instruments::Brass,
             score::Notes("D5:3 D5:1 D5:2 D5:2 A5:8 | B5:3 A5:1 G5:2 B5:2 D6:8 | "
                          "C#6:3 B5:1 A5:2 C#6:2 E6:6 D6:1 E6:1 | F#6:8 D6:4 B5:4 | B5:4 D6:4 C#6:4 E6:4 | D6:16 |"),
             0, 0.3f, 0.1f, 0.25f);
  piece.Play(instruments::Brass,
             score::Notes("A4:3 A4:1 A4:2 A4:2 F#5:8 | G5:3 F#5:1 D5:2 G5:2 B5:8 | "
                          "A5:3 G5:1 E5:2 A5:2 C#6:6 B5:1 C#6:1 | D6:8 B5:4 G5:4 | G5:4 B5:4 A5:4 C#6:4 | A5:16 |"),
             0, 0.2f, -0.3f, 0.25f);
  piece.Play(instruments::Brass, Held(chords, 50, 62), 0, 0.08f, 0.25f, 0.3f);
  piece.Play(instruments::Bass, BassLine(chords, {0, 7}, 4), 0, 0.35f, 0.0f, 0.05f);
  piece.Play(instruments::Timpani,
             score::Notes("D3:4 r:8 A2:2 A2:2 | D3:4 r:12 | A2:4 r:8 A2:2 A2:2 | D3:4 r:12 | "
                          "r:8 A2:2 A2 A2 A2 | D3:16 |"),
             0, 0.5f, 0.0f, 0.2f);
  piece.Play(instruments::Harp, score::Notes(kRun), 5, 0.2f, -0.3f, 0.3f);
  piece.Play(instruments::Celesta, score::Notes("r:8 D7:2 A6:2 F#6:2 A6:2 |"), 5, 0.15f, 0.35f, 0.4f);
  Drums(piece, "MMMMR-", 0);
  Crash(piece, 0);
  Crash(piece, 5);
  return piece.Once(2.5);
}

struct MusicFile {
  const char* name;
  synth::Stereo (*make)();
};

const MusicFile kMusic[] = {{"bgm.mp3", PlayMusic}, {"title.mp3", TitleMusic}, {"cleared.mp3", ClearedMusic}};

constexpr float kPeak = 0.5f;  // of full scale: the sounds of play have room above the music

}  // namespace

bool WriteMusic(const std::string& root) {
  for (const MusicFile& file : kMusic) {
    synth::Stereo music = file.make();
    const float gain = kPeak / std::max(synth::Peak(music.left), synth::Peak(music.right));
    synth::Scale(music.left, gain);
    synth::Scale(music.right, gain);
    if (!EncodeMp3(music, root + "/file/" + file.name)) return false;
  }
  return true;
}
