#include "platform/common/frame_pacer.h"

namespace platform {

FramePacer::FramePacer(std::uint64_t ticks_per_second, int frames_per_second)
    : ticks_per_second_(ticks_per_second), frames_per_second_(static_cast<std::uint64_t>(frames_per_second)) {}

std::uint64_t FramePacer::DueAfter(std::uint64_t frame) const {
  // frame + 1 may be a whole second: second_start_ + ticks_per_second_, exactly.
  return second_start_ + (frame + 1) * ticks_per_second_ / frames_per_second_;
}

bool FramePacer::DrawsFrame(std::uint64_t now) {
  if (!started_) return true;
  const std::uint64_t due = DueAfter(frame_);
  if (now <= due + kSlack * Period()) {
    dropped_in_a_row_ = 0;
    return true;
  }
  if (now > due + kMostBehind * Period()) {
    started_ = false;  // a stall: the beat starts again from this frame, which is drawn
    dropped_in_a_row_ = 0;
    return true;
  }
  if (dropped_in_a_row_ == kMostDroppedInARow) {
    dropped_in_a_row_ = 0;
    return true;
  }
  ++dropped_in_a_row_;
  return false;
}

std::uint64_t FramePacer::Deadline(std::uint64_t now) {
  if (started_) {
    const std::uint64_t due = DueAfter(frame_);
    if (++frame_ == frames_per_second_) {  // a whole second is exactly ticks_per_second
      second_start_ += ticks_per_second_;
      frame_ = 0;
    }
    if (now <= due + kMostBehind * Period()) return due;
  }
  started_ = true;
  second_start_ = now;
  frame_ = 0;
  dropped_in_a_row_ = 0;
  return now;
}

}  // namespace platform
