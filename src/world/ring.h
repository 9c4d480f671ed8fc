#pragma once
#include <cstdint>

#include "state/game_state.h"

// A spawn takes the slot at the ring's index, whatever it holds, and moves the index on,
// from the last slot back to 0. No ring is ever searched for a free slot.
template <typename Record>
Record& TakeRingSlot(Record (&ring)[kRingSize], std::int32_t& next) {
  Record& slot = ring[next];
  next = (next + 1) % kRingSize;
  return slot;
}
