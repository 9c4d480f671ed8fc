#pragma once
#include <cstdint>

namespace platform {

// When each frame is shown: one deadline every 1/frames_per_second s on a counter of
// ticks_per_second, kept exactly (no drift, whatever the rounding of one period). A frame
// finished late by less than a period is shown at once and the beat is kept, so the next
// frame catches up; after a longer stall the beat starts again from the late frame, so that
// at most one frame is ever hurried. Pure arithmetic: the caller reads the clock and waits.
class FramePacer {
 public:
  FramePacer(std::uint64_t ticks_per_second, int frames_per_second);

  // The moment at which the frame finished at `now` is to be shown (`now` itself if it is
  // due already). Called once per frame.
  std::uint64_t Deadline(std::uint64_t now);

 private:
  std::uint64_t ticks_per_second_;
  std::uint64_t frames_per_second_;
  bool started_ = false;
  std::uint64_t second_start_ = 0;  // deadline of the first frame of the current second
  std::uint64_t frame_ = 0;         // frames since then
};

}  // namespace platform
