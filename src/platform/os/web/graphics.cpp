#include "platform/os/graphics.h"

namespace platform {

// The canvas draws with WebGL, which the browser runs on the GPU where there is one and on its own
// rasteriser otherwise: either way it is the best the page has.
bool AcceleratedRendererWorthTrying() { return true; }

// Nothing to prepare: the display takes the game's keys as they are.
void PrepareForDisplay() {}

}  // namespace platform
