// The keyboard: the keys bound to the game's actions (the settings' or the defaults), and the
// player's own keys that the game never sees.
#include <SDL.h>

#include <array>
#include <cstdint>

#include "platform/common/input_texts.h"
#include "platform/common/replay_file.h"
#include "platform/common/settings.h"
#include "platform/os/touch.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// The bit each action sets in a pump's state: the game's own keys.
constexpr std::uint8_t kActionBits[kActionCount] = {pump_state::kLeft, pump_state::kRight, pump_state::kSpace,
                                                    pump_state::kReturn, pump_state::kEscape};

// A key bound to an action, by the key it is labelled with (so that a binding means the same
// key on every keyboard layout). Held, or pressed since the last pump: a tap that went down and
// up again between two pumps still reads as down until the next one.
struct Bound {
  SDL_Keycode key;
  std::uint8_t bit;
  bool held;
  bool pressed;
};
constexpr std::size_t kMostBoundKeys = 64;
std::array<Bound, kMostBoundKeys> bound{};
std::size_t bound_count = 0;
bool fast_forward_held = false;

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

// Whether a key is one of the player's own: binding it to an action would take it from them.
bool IsPlayersOwn(SDL_Keycode key) {
  switch (key) {
    case SDLK_F11:
    case SDLK_p:
    case SDLK_PAUSE:
    case SDLK_m:
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
    case SDLK_EQUALS:
    case SDLK_PLUS:
    case SDLK_KP_PLUS:
    case SDLK_TAB:
    case SDLK_o: return true;
    default: return false;
  }
}

void Bind(SDL_Keycode key, std::uint8_t bit) {
  if (bound_count < bound.size()) bound[bound_count++] = {key, bit, false, false};
}

}  // namespace

void StartInput() {
  bound_count = 0;
  fast_forward_held = false;
  const std::string& file = SettingsFile();
  const Settings defaults = DefaultSettings();
  for (int action = 0; action < kActionCount; ++action) {
    const KeyBinding& binding = CurrentSettings().keys[action];
    const std::size_t before = bound_count;
    for (const std::string& name : binding.keys) {
      const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
      if (key == SDLK_UNKNOWN) {
        Diagnose("%s:%d: keys.%s: no key is called \"%s\" (names as in \"Left\", \"Space\", \"Z\", \"Keypad Enter\")",
                 file.c_str(), binding.line, kActionNames[action], name.c_str());
      } else if (IsPlayersOwn(key)) {
        Diagnose("%s:%d: keys.%s: \"%s\" is kept for the window and the sound", file.c_str(), binding.line,
                 kActionNames[action], name.c_str());
      } else {
        Bind(key, kActionBits[action]);
      }
    }
    // An action left with no key at all keeps its default keys.
    if (bound_count == before) {
      for (const std::string& name : defaults.keys[action].keys) {
        Bind(SDL_GetKeyFromName(name.c_str()), kActionBits[action]);
      }
    }
  }
  backend.touch = backend.touch || PlayedByTouch();
  NameTheInput(InputNames::Of(CurrentSettings(), backend.touch));
}

void TouchSeen() {
  if (backend.touch) return;
  backend.touch = true;
  NameTheInput(InputNames::Of(CurrentSettings(), true));
}

void HandleKeyEvent(const SDL_KeyboardEvent& key) {
  const bool down = key.state == SDL_PRESSED;
  if (key.keysym.sym == SDLK_TAB) fast_forward_held = down;
  if (down && PlayerCommand(key)) return;
  for (std::size_t i = 0; i < bound_count; ++i) {
    if (bound[i].key != key.keysym.sym) continue;
    bound[i].held = down;
    bound[i].pressed = bound[i].pressed || down;
  }
}

std::uint8_t LiveKeys(bool in_play) {
  std::uint8_t state = PadKeys(in_play);
  if (!backend.focused) return state;  // a pad may still drive a game left running in the background
  for (std::size_t i = 0; i < bound_count; ++i) {
    if (bound[i].held || bound[i].pressed) state |= bound[i].bit;
  }
  return state;
}

void ForgetPresses() {
  for (std::size_t i = 0; i < bound_count; ++i) bound[i].pressed = false;
  ForgetPadPresses();
}

bool FastForwardHeld() { return fast_forward_held; }

}  // namespace sdl_backend
