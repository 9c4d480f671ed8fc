#include "platform/os/touch.h"

namespace platform {

// A desktop is played with keys and pads; a touch is told by SDL when it comes.
bool PlayedByTouch() { return false; }
bool PlayedInAPage() { return false; }

// No page around the game.
void TellThePageOptionsOpen(bool) {}
bool PageTakesPadPresses() { return false; }

}  // namespace platform
