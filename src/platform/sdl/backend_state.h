#pragma once
// What the services of the SDL2 backend share: the settings recorded before start-up, the
// window with its renderer and back buffer, and the start and stop of each service. Only the
// backend's own files include this header.
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/sdl/command_line.h"
#include "platform/sdl/diagnostics.h"

namespace sdl_backend {

struct Backend {
  Options options;  // from the command line

  // Recorded before the window exists.
  std::string title;
  int icon_resource = 0;
  bool windowed = true;
  int width = 640;
  int height = 640;
  int frames_per_second = 60;

  // Live between InitializeMedia and ShutdownMedia.
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* back_buffer = nullptr;  // keeps its content across presents
  SDL_Rect clip{};                     // the back buffer's clip rectangle
  bool focused = true;                 // until SDL reports the focus lost
  bool closed = false;
};

extern Backend backend;

// A picture, held in strips of rows no taller than the renderer allows.
struct Strip {
  SDL_Texture* texture;
  int top;
  int height;
};
struct Image {
  int width;
  int height;
  std::vector<Strip> strips;
};

// The image a handle names, or null for a handle that names none. A picture still to be
// decoded is decoded first.
const Image* FindImage(int handle);
// Decodes every picture still to be decoded; called once the first frame has been shown.
void FinishPendingPictures();

// Makes the back buffer the draw target again, with its clip rectangle (SDL forgets a
// target's clip rectangle whenever the target changes).
void SelectBackBuffer();

// Copies the back buffer to the window and presents it, with no pacing.
void ShowBackBuffer();

// SDL's software renderer works out how to copy a texture at its first copy, and that
// allocates; so textures are copied once as they are made, into the back buffer, which is then
// put back as it was. No frame of play allocates for a picture or glyph seen for the first time.
void CopyOnceUnseen(const std::vector<SDL_Texture*>& textures);

// The services, started by InitializeMedia once the renderer exists, in this order; those
// that hold anything are stopped by ShutdownMedia in the reverse order. A service that
// cannot start says so once and leaves its operations doing nothing.
void StartImages();
void StopImages();
void StartText();
void StopText();
void StartSound();
void StopSound();
void StartInput();
void StartFrames();  // the frame pacing begins a new beat

// The keyboard. Events change the live state; each pump of the game takes it (pump_state bits)
// and the game reads that until the next pump.
void HandleKeyEvent(const SDL_KeyboardEvent& key);
std::uint8_t LiveKeys();             // held, or tapped since the last pump, while focused
void TakeKeys(std::uint8_t state);   // what the game reads from now on; taps are forgotten

}  // namespace sdl_backend
