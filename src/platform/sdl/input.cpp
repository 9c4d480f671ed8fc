// The keyboard and random numbers.
#include <SDL.h>

#include <array>
#include <chrono>
#include <random>

#include "platform/platform.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// Held keys, and keys pressed since the last pump: a tap that went down and up again
// between two pumps still reads as down until the next one.
std::array<bool, SDL_NUM_SCANCODES> held{};
std::array<bool, SDL_NUM_SCANCODES> pressed{};

std::mt19937 generator;

// The DirectInput codes of the keys the game reads.
SDL_Scancode ScancodeOf(int key_code) {
  switch (key_code) {
    case 1: return SDL_SCANCODE_ESCAPE;
    case 28: return SDL_SCANCODE_RETURN;
    case 57: return SDL_SCANCODE_SPACE;
    case 203: return SDL_SCANCODE_LEFT;
    case 205: return SDL_SCANCODE_RIGHT;
    default: return SDL_SCANCODE_UNKNOWN;
  }
}

}  // namespace

void StartInput() {
  held.fill(false);
  pressed.fill(false);
  generator.seed(static_cast<std::mt19937::result_type>(
      std::chrono::system_clock::now().time_since_epoch() / std::chrono::milliseconds(1)));
}

void ForgetTaps() { pressed.fill(false); }

void HandleKeyEvent(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  held[code] = key.state == SDL_PRESSED;
  if (key.state == SDL_PRESSED) pressed[code] = true;
}

}  // namespace sdl_backend

int IsKeyDown(int key_code) {
  using namespace sdl_backend;
  const SDL_Scancode code = ScancodeOf(key_code);
  return backend.focused && code != SDL_SCANCODE_UNKNOWN && (held[code] || pressed[code]) ? 1 : 0;
}

int RandomUpTo(int maximum) {
  return std::uniform_int_distribution<int>(0, maximum)(sdl_backend::generator);
}
