// The keyboard, with the player's own keys that the game never sees.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/common/replay_file.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// The keys the game reads, and their bits in a pump's state.
struct Key {
  SDL_Scancode scancode;
  std::uint8_t bit;
};
constexpr Key kKeys[] = {
    {SDL_SCANCODE_ESCAPE, pump_state::kEscape}, {SDL_SCANCODE_RETURN, pump_state::kReturn},
    {SDL_SCANCODE_SPACE, pump_state::kSpace},   {SDL_SCANCODE_LEFT, pump_state::kLeft},
    {SDL_SCANCODE_RIGHT, pump_state::kRight},
};

// Held keys, and keys pressed since the last pump: a tap that went down and up again
// between two pumps still reads as down until the next one.
std::array<bool, SDL_NUM_SCANCODES> held{};
std::array<bool, SDL_NUM_SCANCODES> pressed{};

// The keys that work the window and the sound rather than the game, at any moment (on the
// screens, in play, paused, watching a replay): true when the key was one of them.
bool PlayerCommand(const SDL_KeyboardEvent& key) {
  const SDL_Keycode name = key.keysym.sym;
  const Uint16 mod = key.keysym.mod;
  const bool first = key.repeat == 0;  // a held key repeats; only volume steps go on with it
  if (name == SDLK_q && (mod & KMOD_CTRL)) {
    backend.closed = true;  // as when the window is closed
  } else if (name == SDLK_F11 || ((name == SDLK_RETURN || name == SDLK_KP_ENTER) && (mod & KMOD_ALT))) {
    if (first) SetFullscreen(!Fullscreen());
  } else if (name == SDLK_p || name == SDLK_PAUSE) {
    if (first) backend.pause_asked = !backend.pause_asked;
  } else if (name == SDLK_m && !(mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI))) {
    if (first) ToggleMute();
  } else if (name == SDLK_MINUS || name == SDLK_KP_MINUS) {
    StepVolume(-1);
  } else if (name == SDLK_EQUALS || name == SDLK_PLUS || name == SDLK_KP_PLUS) {
    StepVolume(+1);
  } else {
    return false;
  }
  return true;
}

}  // namespace

void StartInput() {
  held.fill(false);
  pressed.fill(false);
}

void HandleKeyEvent(const SDL_KeyboardEvent& key) {
  const SDL_Scancode code = key.keysym.scancode;
  const bool down = key.state == SDL_PRESSED;
  if (down && PlayerCommand(key)) return;
  held[code] = down;
  if (down) pressed[code] = true;
}

std::uint8_t LiveKeys(bool in_play) {
  if (!backend.focused) return 0;
  std::uint8_t state = PadKeys(in_play);
  for (const Key& key : kKeys) {
    if (held[key.scancode] || pressed[key.scancode]) state |= key.bit;
  }
  return state;
}

void ForgetPresses() {
  pressed.fill(false);
  ForgetPadPresses();
}

}  // namespace sdl_backend
