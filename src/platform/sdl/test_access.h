#pragma once
// What the backend's tests and benchmarks reach beyond platform/platform.h. The game never
// includes this header.
#include <cstdint>
#include <vector>

struct SDL_Surface;

namespace sdl_backend {

// The back buffer's pixels as 0xRRGGBB, row by row from the top.
std::vector<std::uint32_t> ReadBackBuffer();

// How many characters of the UTF-8 text the default face lacks at the current text size
// (-1 when there is no face).
int MissingGlyphs(const char* text);

// The picture built into the program under a resource id, with its colour key set as the window
// gets it; null when there is none. The caller frees it.
SDL_Surface* IconPicture(int resource_id);

// How many glyphs the text service has rendered and keeps.
int RenderedGlyphs();

// Frame pacing on (the default) or off: off, PresentFrame shows the frame at once, so that a
// benchmark measures the cost of a frame alone.
void SetFramePacing(bool on);

}  // namespace sdl_backend
