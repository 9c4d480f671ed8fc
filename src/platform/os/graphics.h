#pragma once
#include <cstdint>

namespace platform {

// Whether a hardware-accelerated renderer is worth trying: false where it could only be a
// slow software rasteriser (no GPU for it), which costs a third of a second to find out.
bool AcceleratedRendererWorthTrying();

// Before the display is opened: what the system's display library needs to know of a game that
// takes keys and never text.
void PrepareForDisplay();

// Where the system scales the window's drawing surface to the screen by itself (the browser's page,
// which scales its canvas to the box it gives the field): how many times the field's size that
// surface should be, as the system last chose. 0 where the window's own size rules (the desktop).
int FieldSurfaceFactor();

// Where the page around the game may read how far it has run (the browser's bench and tests count
// its updates): the game's frame count, from the moment the window is opened. Elsewhere nothing.
void LetThePageReadFrameCount(const std::int32_t* frame_count);

}  // namespace platform
