#pragma once
// A piece of music being put together: instruments' notes and drum hits placed on a grid of
// sixteenth notes, mixed in stereo, with a send to one shared reverb.
#include <cstddef>
#include <vector>

#include "audio/instruments.h"
#include "audio/score.h"
#include "audio/synth.h"

class Arrangement {
 public:
  // `beats_per_minute` must give a whole number of samples per sixteenth (105, 112, 140, ...).
  Arrangement(int beats_per_minute, int bars);

  // Plays `notes` (placed from the start of bar `at_bar`) on `voice`, at `pan` from -1 (left) to
  // 1 (right), sending `reverb` of it to the room.
  void Play(instruments::Voice voice, const std::vector<score::Note>& notes, int at_bar, float velocity, float pan,
            float reverb);
  void Hit(const synth::Signal& sound, int sixteenth, float pan, float reverb);

  // The piece as a seamless loop of exactly its bars: whatever rings past the last bar (notes,
  // the room) sounds again over the first, as it does when the loop comes round.
  synth::Stereo Loop() const;
  // The piece played once, with `ring_out` seconds after the last bar.
  synth::Stereo Once(double ring_out) const;

 private:
  std::size_t At(int sixteenth) const { return static_cast<std::size_t>(sixteenth) * sixteenth_; }
  void AddRoom(const synth::Signal& send, synth::Stereo& out, int passes) const;

  std::size_t sixteenth_;  // samples
  std::size_t length_;     // samples in all the bars
  synth::Stereo dry_;
  synth::Signal send_;
};
