/*
 * Mixes rendered notes and drum hits into a dry stereo buffer and, scaled by their reverb amount,
 * into a mono send. Both buffers run past the last bar so that tails are kept. The reverb is added
 * only when a finished piece is asked for, on copies, so one arrangement can give both a loop and
 * a single playing once everything is placed.
 */
#include "audio/arrangement.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kRingRoom = 4.0;  // seconds kept after the last bar for notes and the room to fade
constexpr float kWet = 0.025f;     // the room's level against its send

}  // namespace

// A sixteenth lasts 60 / 4 = 15 seconds divided by the tempo. Members are initialised in the order
// the class declares them, and At() reads sixteenth_, so that one must stay first.
Arrangement::Arrangement(int beats_per_minute, int bars)
    : sixteenth_(static_cast<std::size_t>(synth::kRate * 15 / beats_per_minute)),
      length_(At(bars * score::kBar)),
      dry_(length_ + synth::Samples(kRingRoom)),
      send_(dry_.Frames()) {
  if (synth::kRate * 15 % beats_per_minute != 0) {
    std::fprintf(stderr, "assetgen: %d beats a minute is no whole number of samples a sixteenth\n", beats_per_minute);
    std::abort();
  }
}

void Arrangement::Play(instruments::Voice voice, const std::vector<score::Note>& notes, int at_bar, float velocity,
                       float pan, float reverb) {
  for (const score::Note& note : notes) {
    // The grid length goes through samples to seconds, since voices take the held time in seconds.
    const double seconds = static_cast<double>(At(note.length)) / synth::kRate;
    const synth::Signal sound = voice(note.pitch, seconds, velocity);
    const std::size_t at = At(at_bar * score::kBar + note.start);
    synth::MixInto(dry_, sound, at, 1.0f, pan);
    synth::MixInto(send_, sound, at, reverb);
  }
}

void Arrangement::Hit(const synth::Signal& sound, int sixteenth, float pan, float reverb) {
  synth::MixInto(dry_, sound, At(sixteenth), 1.0f, pan);
  synth::MixInto(send_, sound, At(sixteenth), reverb);
}

void Arrangement::AddRoom(const synth::Signal& send, synth::Stereo& out, int passes) const {
  // Later passes start with the room as the earlier ones left it: for a loop, the second pass
  // is the room's steady state, tails from the end already ringing at the start.
  synth::Reverb room(0.75f, 0.45f);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < send.size(); ++i) {
      float left = 0.0f;
      float right = 0.0f;
      room.Process(send[i], left, right);
      // Earlier passes only charge the reverb; their output is dropped.
      if (pass == passes - 1) {
        out.left[i] += kWet * left;
        out.right[i] += kWet * right;
      }
    }
  }
}

synth::Stereo Arrangement::Loop() const {
  synth::Stereo out(length_);
  synth::Signal send(length_);
  // Folds the tail back onto the start: frame length_ + 10 is added to frame 10.
  for (std::size_t i = 0; i < dry_.Frames(); ++i) {
    out.left[i % length_] += dry_.left[i];
    out.right[i % length_] += dry_.right[i];
    send[i % length_] += send_[i];
  }
  AddRoom(send, out, 2);
  return out;
}

synth::Stereo Arrangement::Once(double ring_out) const {
  // A ring_out above kRingRoom is cut to what the buffers hold: asking for 6 seconds gives 4.
  const std::size_t frames = std::min(dry_.Frames(), length_ + synth::Samples(ring_out));
  synth::Stereo out(frames);
  synth::Signal send(send_.begin(), send_.begin() + static_cast<std::ptrdiff_t>(frames));
  std::copy(dry_.left.begin(), dry_.left.begin() + static_cast<std::ptrdiff_t>(frames), out.left.begin());
  std::copy(dry_.right.begin(), dry_.right.begin() + static_cast<std::ptrdiff_t>(frames), out.right.begin());
  AddRoom(send, out, 1);
  // The fade comes after the room is added, so it silences the reverb too. With a ring_out of 3 it
  // covers the last 1.5 seconds.
  synth::FadeEdges(out.left, 0.0, ring_out / 2.0);
  synth::FadeEdges(out.right, 0.0, ring_out / 2.0);
  return out;
}
