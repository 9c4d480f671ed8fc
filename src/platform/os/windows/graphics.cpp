#include "platform/os/graphics.h"

namespace platform {

// Direct3D is there on every Windows; SDL falls back to its software renderer by itself.
bool AcceleratedRendererWorthTrying() { return true; }

// Nothing to prepare: the display takes the game's keys as they are.
void PrepareForDisplay() {}

// The window's size rules: the field is scaled into it (sdl/display.cpp).
int FieldSurfaceFactor() { return 0; }

// No page around the game on Windows: nothing reads its frame count.
void LetThePageReadFrameCount(const std::int32_t*) {}

}  // namespace platform
