#pragma once
// What the backend's tests and benchmarks reach beyond platform/platform.h. The game never
// includes this header.
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Surface;
struct SDL_Window;

namespace sdl_backend {

// The back buffer's pixels as 0xRRGGBB, row by row from the top.
std::vector<std::uint32_t> ReadBackBuffer();

// How many characters of the UTF-8 text the default face lacks at the current text size
// (-1 when there is no face).
int MissingGlyphs(const char* text);

// How far the pen moves across the longest line of the UTF-8 text, as written (not looked up
// in a catalogue), at the current text size; -1 when there is no face.
int TextWidth(const char* text);

// The picture built into the program under a resource id, with its colour key set as the window
// gets it; null when there is none. The caller frees it.
SDL_Surface* IconPicture(int resource_id);

// Whether the face and a glyph of the current size are where they were after `more_sizes` faces
// of other sizes, and their glyphs, have been added to the text service's stores.
bool TextStoresKeepTheirPlaces(int more_sizes);

// How many glyphs the text service has rendered and keeps.
int RenderedGlyphs();

// How many strips of tall pictures (the sky) have been decoded as they came into view.
int TallStripsDecoded();

// Frame pacing on (the default) or off: off, PresentFrame shows the frame at once, so that a
// benchmark measures the cost of a frame alone.
void SetFramePacing(bool on);

// What the window shows, as last presented: its pixels as 0xRRGGBB, row by row from the top.
struct WindowPicture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels.at(static_cast<std::size_t>(y) * width + x); }
};
WindowPicture ReadWindow();

// Calls `watcher` each time a pause begins, once the window shows it, with the game standing
// still inside its pump (null: no more).
void WatchPause(void (*watcher)());

// The options screen: whether it is open, and the line under its rows (a hint, a refusal, a
// warning), as last shown in the player's language.
bool OptionsShown();
std::string OptionsMessage();

// The line about a best-runs board over the field (the offer at the ending, "sending…", the
// board's answer), as the window was last drawn; "" for none.
std::string BoardLineShown();
// How many answers of boards have come to the game's requests so far (read from any thread).
int BoardAnswersCome();

// The game's window (null without one).
SDL_Window* GameWindow();

// How many times a second copy of the game has had the window raised. (Under SDL's dummy video
// driver raising a window changes nothing to be seen.)
int RaiseRequests();

}  // namespace sdl_backend
