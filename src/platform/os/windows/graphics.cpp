#include "platform/os/graphics.h"

namespace platform {

// Direct3D is there on every Windows; SDL falls back to its software renderer by itself.
bool AcceleratedRendererWorthTrying() { return true; }

}  // namespace platform
