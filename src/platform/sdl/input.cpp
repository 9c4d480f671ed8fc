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
// An action takes at most this many keys; a longer list is said, and the rest of it left out.
constexpr std::size_t kMostKeysPerAction = 16;
constexpr std::size_t kMostBoundKeys = kActionCount * kMostKeysPerAction;
std::array<Bound, kMostBoundKeys> bound{};
std::size_t bound_count = 0;
bool fast_forward_held = false;

// The keys that work the window and the sound rather than the game, at any moment (on the
// screens, in play, paused, watching a replay). The one list of them: what they do, and which
// keys a player cannot bind to the game's actions.
enum class Command { kQuit, kFullScreen, kPause, kMute, kQuieter, kLouder, kFastForward, kOptions, kSendRun };
struct PlayersKey {
  SDL_Keycode key;
  Uint16 with;      // a modifier the key needs (Ctrl+Q); 0: the key alone
  Uint16 not_with;  // modifiers that make it another key (Ctrl+M is not M)
  Command command;
};
constexpr PlayersKey kPlayersKeys[] = {
    {SDLK_q, KMOD_CTRL, 0, Command::kQuit},
    {SDLK_F11, 0, 0, Command::kFullScreen},
    {SDLK_RETURN, KMOD_ALT, 0, Command::kFullScreen},
    {SDLK_KP_ENTER, KMOD_ALT, 0, Command::kFullScreen},
    {SDLK_p, 0, 0, Command::kPause},
    {SDLK_PAUSE, 0, 0, Command::kPause},
    {SDLK_m, 0, KMOD_CTRL | KMOD_ALT | KMOD_GUI, Command::kMute},
    {SDLK_MINUS, 0, 0, Command::kQuieter},
    {SDLK_KP_MINUS, 0, 0, Command::kQuieter},
    {SDLK_EQUALS, 0, 0, Command::kLouder},
    {SDLK_PLUS, 0, 0, Command::kLouder},
    {SDLK_KP_PLUS, 0, 0, Command::kLouder},
    {SDLK_TAB, 0, 0, Command::kFastForward},  // held while a replay is watched
    {SDLK_o, 0, KMOD_CTRL | KMOD_ALT | KMOD_GUI, Command::kOptions},
    {SDLK_s, 0, KMOD_CTRL | KMOD_ALT | KMOD_GUI, Command::kSendRun},  // at the ending, with a board
};

const PlayersKey* PlayersKeyOf(const SDL_KeyboardEvent& key) {
  for (const PlayersKey& own : kPlayersKeys) {
    if (own.key != key.keysym.sym) continue;
    if (own.with && !(key.keysym.mod & own.with)) continue;
    if (key.keysym.mod & own.not_with) continue;
    return &own;
  }
  return nullptr;
}

// Does what a player's own key asks, when pressed: true when the key was one of them, which the
// game then never sees.
bool PlayerCommand(const SDL_KeyboardEvent& key) {
  const PlayersKey* own = PlayersKeyOf(key);
  if (!own) return false;
  const bool first = key.repeat == 0;  // a held key repeats; only volume steps go on with it
  switch (own->command) {
    case Command::kQuit: backend.closed = true; break;  // as when the window is closed
    case Command::kFullScreen:
      if (first) SetFullscreen(!Fullscreen());
      break;
    case Command::kPause:
      if (first) backend.pause_asked = !backend.pause_asked;
      break;
    case Command::kMute:
      if (first) ToggleMute();
      break;
    case Command::kQuieter: StepVolume(-1); break;
    case Command::kLouder: StepVolume(+1); break;
    case Command::kFastForward: break;  // held, not pressed: FastForwardHeld
    case Command::kOptions: break;  // the options screen takes it first (options_screen.cpp)
    case Command::kSendRun:
      if (first) SendFinishedRun();
      break;
  }
  return true;
}

void Bind(SDL_Keycode key, std::uint8_t bit) {
  if (bound_count < bound.size()) bound[bound_count++] = {key, bit, false, false};
}

// The action a key is bound to so far, or -1.
int ActionBoundTo(SDL_Keycode key) {
  for (std::size_t i = 0; i < bound_count; ++i) {
    if (bound[i].key != key) continue;
    for (int action = 0; action < kActionCount; ++action) {
      if (kActionBits[action] == bound[i].bit) return action;
    }
  }
  return -1;
}

}  // namespace

// Whether a key alone is one of the player's own: binding it to an action would take it from them.
// A key that is the player's only with a modifier (Q of Ctrl+Q, Return of Alt+Return) may be bound.
bool IsPlayersOwn(SDL_Keycode key) {
  for (const PlayersKey& own : kPlayersKeys) {
    if (own.key == key && own.with == 0) return true;
  }
  return false;
}

void StartInput() {
  bound_count = 0;
  fast_forward_held = false;
  const std::string& file = SettingsFile();
  const Settings defaults = DefaultSettings();
  for (int action = 0; action < kActionCount; ++action) {
    const KeyBinding& binding = CurrentSettings().keys[action];
    const std::size_t before = bound_count;
    std::size_t taken = 0;
    for (const std::string& name : binding.keys) {
      const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
      const int already = key == SDLK_UNKNOWN ? -1 : ActionBoundTo(key);
      if (key == SDLK_UNKNOWN) {
        Diagnose("%s:%d: keys.%s: no key is called \"%s\" (names as in \"Left\", \"Space\", \"Z\", \"Keypad Enter\")",
                 file.c_str(), binding.line, kActionNames[action], name.c_str());
      } else if (IsPlayersOwn(key)) {
        Diagnose("%s:%d: keys.%s: \"%s\" is kept for the window, the sound and the board", file.c_str(), binding.line,
                 kActionNames[action], name.c_str());
      } else if (already >= 0) {
        Diagnose("%s:%d: keys.%s: \"%s\" is bound already, to keys.%s; it stays there", file.c_str(), binding.line,
                 kActionNames[action], name.c_str(), kActionNames[already]);
      } else if (taken == kMostKeysPerAction) {
        Diagnose("%s:%d: keys.%s: more than %d keys; \"%s\" and the rest are left out", file.c_str(), binding.line,
                 kActionNames[action], static_cast<int>(kMostKeysPerAction), name.c_str());
        break;
      } else {
        Bind(key, kActionBits[action]);
        ++taken;
      }
    }
    // An action left with no key at all keeps its default keys.
    if (bound_count == before) {
      for (const std::string& name : defaults.keys[action].keys) {
        const SDL_Keycode key = SDL_GetKeyFromName(name.c_str());
        if (ActionBoundTo(key) < 0)
          Bind(key, kActionBits[action]);  // a default the file gave another action stays there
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
