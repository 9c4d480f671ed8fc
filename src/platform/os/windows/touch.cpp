#include "platform/os/touch.h"

namespace platform {

// Windows is played with keys and pads, whatever its screen; a tablet's touch, if the player
// plays with it, is told by SDL when it comes (sdl/input.cpp).
bool PlayedByTouch() { return false; }
bool PlayedInAPage() { return false; }

// No page around the game.
void TellThePageOptionsOpen(bool) {}
bool PageTakesPadPresses() { return false; }

}  // namespace platform
