#include "platform/os/graphics.h"

namespace platform {

// Direct3D is there on every Windows; SDL falls back to its software renderer by itself.
bool AcceleratedRendererWorthTrying() { return true; }

// Nothing to prepare: the display takes the game's keys as they are.
void PrepareForDisplay() {}

}  // namespace platform
