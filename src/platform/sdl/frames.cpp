// Frames and messages: clearing, presenting at the game's pace, the message pump and waits.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/frame_pacer.h"
#include "platform/sdl/replay_file.h"
#include "platform/sdl/session.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

// Far more than the game draws in a frame: every actor of the four tables, the angel, the
// backdrop's strips and the texts with their outlines come to under 200.
constexpr std::size_t kMostCopiesInAFrame = 512;

SDL_Color clear_colour{0, 0, 0, 255};
FramePacer pacer(1, 1);
bool pacing = true;
bool closing_told = false;  // a pump of the game has reported the window closed

std::uint64_t TicksOf(double seconds) {
  return static_cast<std::uint64_t>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Sleeps most of the way and spins the last half millisecond, which a sleep may overshoot.
void WaitUntil(std::uint64_t deadline) {
  const std::uint64_t spin = TicksOf(0.0005);
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
    if (deadline - now > spin) {
      const double seconds = static_cast<double>(deadline - now - spin) / SDL_GetPerformanceFrequency();
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    }
  }
}

void HandleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
      backend.closed = true;
      break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          backend.closed = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          backend.focused = true;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          backend.focused = false;
          break;
        case SDL_WINDOWEVENT_EXPOSED:  // the last frame is shown again where it was covered
          ShowBackBuffer();
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKeyEvent(event.key);
      break;
  }
}

// Handles every message waiting: the window's and the keyboard's.
void HandleEvents() {
  SDL_Event event;
  while (!backend.closed && SDL_PollEvent(&event)) HandleEvent(event);
}

}  // namespace

void StartFrames() {
  pacer = FramePacer(SDL_GetPerformanceFrequency(), backend.frames_per_second);
  closing_told = false;
}

void SelectBackBuffer() {
  if (!backend.renderer) return;
  SDL_SetRenderTarget(backend.renderer, backend.back_buffer);
  SDL_RenderSetClipRect(backend.renderer, &backend.clip);
}

// The back buffer fills the window's height or width, centred, with black bars beside it
// where the window is not square (full screen).
void ShowBackBuffer() {
  SDL_SetRenderTarget(backend.renderer, nullptr);
  int window_width = 0;
  int window_height = 0;
  SDL_GetRendererOutputSize(backend.renderer, &window_width, &window_height);
  const double scale = std::min(static_cast<double>(window_width) / backend.width,
                                static_cast<double>(window_height) / backend.height);
  const int width = static_cast<int>(backend.width * scale);
  const int height = static_cast<int>(backend.height * scale);
  const SDL_Rect shown{(window_width - width) / 2, (window_height - height) / 2, width, height};
  if (width != window_width || height != window_height) {
    SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, 255);
    SDL_RenderClear(backend.renderer);
  }
  SDL_RenderCopy(backend.renderer, backend.back_buffer, nullptr, &shown);
  SDL_RenderPresent(backend.renderer);
  SelectBackBuffer();
}

void CopyOnceUnseen(const std::vector<SDL_Texture*>& textures) {
  if (!backend.renderer || !backend.back_buffer || textures.empty()) return;
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(backend.width) * backend.height);
  const int pitch = backend.width * 4;
  SelectBackBuffer();
  if (SDL_RenderReadPixels(backend.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, kept.data(), pitch) != 0) return;
  SDL_RenderSetClipRect(backend.renderer, nullptr);
  for (SDL_Texture* texture : textures) {
    SDL_Rect to{0, 0, 0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &to.w, &to.h);
    SDL_RenderCopy(backend.renderer, texture, nullptr, &to);
  }
  // SDL's queue of drawing commands grows to the most a frame has held; it is grown here, once,
  // beyond what any frame of the game holds, with copies of a single pixel.
  const SDL_Rect pixel{0, 0, 1, 1};
  for (std::size_t copies = textures.size(); copies < kMostCopiesInAFrame; ++copies) {
    SDL_RenderCopy(backend.renderer, textures.front(), &pixel, &pixel);
  }
  SDL_RenderFlush(backend.renderer);  // the copies are made before the back buffer is put back
  SDL_UpdateTexture(backend.back_buffer, nullptr, kept.data(), pitch);
  SelectBackBuffer();
}

void SetFramePacing(bool on) { pacing = on; }

std::vector<std::uint32_t> ReadBackBuffer() {
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(backend.width) * backend.height);
  SDL_RenderReadPixels(backend.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), backend.width * 4);
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

}  // namespace sdl_backend

using sdl_backend::backend;

void SetClearColor(int red, int green, int blue) {
  sdl_backend::NoteCall(sdl_backend::Call::kSetClearColor, red, green, blue);
  sdl_backend::clear_colour = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 255};
}

void ClearDrawTarget() {
  sdl_backend::NoteCall(sdl_backend::Call::kClearDrawTarget);
  if (!backend.renderer) return;
  const SDL_Color& colour = sdl_backend::clear_colour;
  SDL_SetRenderDrawColor(backend.renderer, colour.r, colour.g, colour.b, 255);
  SDL_RenderClear(backend.renderer);  // ignores the clip rectangle
}

void PresentFrame() {
  using namespace sdl_backend;
  NoteCall(Call::kPresentFrame);
  if (backend.renderer) {
    SDL_RenderFlush(backend.renderer);  // the drawing is done before the wait, not after it
    if (pacing) WaitUntil(pacer.Deadline(SDL_GetPerformanceCounter()));
    ShowBackBuffer();
    FinishPendingPictures();
  }
  SessionFrameShown();
}

// The keys the game reads keep the state this pump leaves them in until the next pump, so
// that a session replays from the states recorded at each pump.
int PumpMessages() {
  using namespace sdl_backend;
  NoteCall(Call::kPumpMessages);
  if (closing_told) return -1;
  if (!Headless()) {
    HandleEvents();
    // While the window is in the background the game stands still.
    SDL_Event event;
    while (!backend.closed && !backend.focused && SDL_WaitEvent(&event)) HandleEvent(event);
  }
  const std::uint8_t live = LiveKeys() | (backend.closed ? pump_state::kClosed : 0);
  const std::uint8_t state = SessionPump(live);
  TakeKeys(state);
  closing_told = state & pump_state::kClosed;
  backend.closed = backend.closed || closing_told;
  return closing_told ? -1 : 0;
}

void WaitMilliseconds(int milliseconds) {
  using namespace sdl_backend;
  NoteCall(Call::kWaitMilliseconds, milliseconds);
  if (Headless()) return;
  const std::uint64_t end = SDL_GetPerformanceCounter() + TicksOf(milliseconds / 1000.0);
  if (milliseconds > 4) {
    // The window stays responsive until 4 ms before the end; once it is closed the wait goes on.
    const std::uint64_t pump_until = end - TicksOf(0.004);
    while (SDL_GetPerformanceCounter() < pump_until && !backend.closed) {
      HandleEvents();
      SDL_Delay(1);
    }
  }
  WaitUntil(end);
}
