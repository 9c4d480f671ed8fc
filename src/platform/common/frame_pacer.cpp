#include "platform/common/frame_pacer.h"

namespace platform {

FramePacer::FramePacer(std::uint64_t ticks_per_second, int frames_per_second)
    : ticks_per_second_(ticks_per_second), frames_per_second_(static_cast<std::uint64_t>(frames_per_second)) {}

std::uint64_t FramePacer::Deadline(std::uint64_t now) {
  if (started_) {
    if (++frame_ == frames_per_second_) {  // a whole second is exactly ticks_per_second
      second_start_ += ticks_per_second_;
      frame_ = 0;
    }
    const std::uint64_t due = second_start_ + frame_ * ticks_per_second_ / frames_per_second_;
    if (now <= due + ticks_per_second_ / frames_per_second_) return due;
  }
  started_ = true;
  second_start_ = now;
  frame_ = 0;
  return now;
}

}  // namespace platform
