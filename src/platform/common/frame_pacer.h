#pragma once
#include <cstdint>

namespace platform {

// When each frame is shown, and which frames of play are not drawn at all. One deadline every
// 1/frames_per_second s on a counter of ticks_per_second, kept exactly (no drift, whatever the
// rounding of one period).
//
// The game updates at the clock's pace whatever its drawing costs. A frame finished late is
// shown at once and the beat is kept; the frames after it catch up by waiting less. A frame of
// play that starts more than kSlack periods after the moment it was due to be shown is dropped:
// it runs its update and makes every call as any other, but nothing of it is drawn or shown, so
// that the frames after it catch up with the beat. (A frame a little late, after a timer that
// woke late or a moment the machine was busy elsewhere, is still drawn: dropping it would lose a
// picture the frames after it can make up for.) Drawing resumes with the first frame that starts
// in time, and at the latest after kMostDroppedInARow dropped frames, so that the picture keeps
// moving. Only when the updates alone cannot keep up, and the game falls more than kMostBehind
// periods behind the beat, does the beat start again from the late frame: then the game slows
// down, one update after another, and never skips one. A stall (the game stood still, a screen
// waited) starts the beat again the same way, dropping nothing.
//
// Pure arithmetic: the caller reads the clock and waits.
class FramePacer {
 public:
  static constexpr int kSlack = 1;  // periods a frame may start late and still be drawn
  static constexpr int kMostDroppedInARow = 5;
  // Periods, a quarter of a second: a machine that stalls now and then (a busy moment, a present
  // that waited) makes up for it rather than losing the time.
  static constexpr int kMostBehind = 15;

  FramePacer(std::uint64_t ticks_per_second, int frames_per_second);

  // At the start of a frame of play, at `now`: whether it is drawn (false: dropped).
  bool DrawsFrame(std::uint64_t now);

  // The moment at which the frame finished at `now` is to be shown (`now` itself if it is due
  // already, or late). Called once per frame, drawn or dropped.
  std::uint64_t Deadline(std::uint64_t now);

  // The beat starts again from the next frame (the game stood still in between).
  void Restart() { started_ = false; }

 private:
  std::uint64_t Period() const { return ticks_per_second_ / frames_per_second_; }
  // The deadline of the frame after `frame` frames into the current second.
  std::uint64_t DueAfter(std::uint64_t frame) const;

  std::uint64_t ticks_per_second_;
  std::uint64_t frames_per_second_;
  bool started_ = false;
  std::uint64_t second_start_ = 0;  // deadline of the first frame of the current second
  std::uint64_t frame_ = 0;         // frames since then
  int dropped_in_a_row_ = 0;
};

}  // namespace platform
