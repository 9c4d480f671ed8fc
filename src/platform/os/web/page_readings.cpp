// What the page may read of the game while it runs: the bench's count of the game's updates.
#include <emscripten.h>

#include <cstdint>

#include "platform/common/session.h"

// The game's frame count (the frames of play run since the game started, as the game keeps it);
// -1 before the game has said where it is.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t volukira_frame_count() {
  const std::int32_t* frame_count = platform::WatchedGame().frame_count;
  return frame_count ? *frame_count : -1;
}
