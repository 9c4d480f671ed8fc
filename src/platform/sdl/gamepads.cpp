// Gamepads, through SDL's game controller API and its database of pad layouts: any number,
// plugged in or out at any time, each driving the game as the keyboard does. The d-pad and the
// left stick are Left and Right; the buttons of jump, going on and back are those the settings
// bind (A, Start and B unless the player chose others on the options screen): jump is Space, and
// on the screens goes on too, as Return does; going on is Return on the screens, and in play it
// pauses; back is Escape. Back (Select) opens the options screen (options_screen.cpp takes it).
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/replay_file.h"
#include "platform/common/settings.h"
#include "platform/os/touch.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// The controls the game is driven by, one bit each. A press is latched until the next pump,
// as a key's is, so that a press shorter than a frame is never lost.
enum Control : std::uint8_t {
  kPadLeft = 1 << 0,
  kPadRight = 1 << 1,
  kPadJump = 1 << 2,
  kPadBack = 1 << 3,
  kPadGoOn = 1 << 4,
};
// The control of each pad action, in the settings' order.
constexpr std::uint8_t kPadActionControls[kPadActionCount] = {kPadJump, kPadGoOn, kPadBack};

// The left stick counts as pushed beyond a quarter of its reach: one at rest, or barely
// touched, moves nothing.
constexpr int kDeadZone = 8192;

struct Pad {
  SDL_JoystickID id;
  SDL_GameController* controller;
  std::uint32_t buttons;  // the buttons held, a bit each (1 << SDL_GameControllerButton)
  std::uint8_t stick;     // kPadLeft or kPadRight while the left stick is pushed that way
};

bool started = false;
std::vector<Pad> pads;
std::uint8_t pressed = 0;  // controls pressed on any pad since the last pump
// The controls of each button: the d-pad's left and right, and those the settings bind.
std::array<std::uint8_t, SDL_CONTROLLER_BUTTON_MAX> controls{};
static_assert(SDL_CONTROLLER_BUTTON_MAX <= 32, "a pad's buttons held are one bit each");

std::uint8_t ControlOf(Uint8 button) { return button < controls.size() ? controls[button] : 0; }

Pad* FindPad(SDL_JoystickID id) {
  for (Pad& pad : pads) {
    if (pad.id == id) return &pad;
  }
  return nullptr;
}

void Open(int device_index) {
  SDL_GameController* controller = SDL_GameControllerOpen(device_index);
  if (!controller) {
    Diagnose("cannot use the gamepad %s: %s", SDL_GameControllerNameForIndex(device_index), SDL_GetError());
    return;
  }
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
  if (FindPad(id)) {
    SDL_GameControllerClose(controller);  // opened before: SDL counts the opens, this one is undone
    return;
  }
  pads.push_back({id, controller, 0, 0});
  Inform("gamepad %s", SDL_GameControllerName(controller));
}

// A pad taken away lets go of whatever it held; a press it made since the last pump still
// counts once, as a tap does.
void Close(SDL_JoystickID id) {
  const auto gone = std::find_if(pads.begin(), pads.end(), [id](const Pad& pad) { return pad.id == id; });
  if (gone == pads.end()) return;
  Inform("gamepad %s taken away", SDL_GameControllerName(gone->controller));
  SDL_GameControllerClose(gone->controller);
  pads.erase(gone);
}

void Button(const SDL_ControllerButtonEvent& event) {
  Pad* pad = FindPad(event.which);
  if (!pad || event.button >= controls.size()) return;
  const bool down = event.state == SDL_PRESSED;
  // The press that takes a page's start overlay away is the page's alone: never held, never pressed.
  if (down && PageTakesPadPresses()) return;
  const std::uint32_t bit = std::uint32_t{1} << event.button;
  pad->buttons = down ? pad->buttons | bit : pad->buttons & ~bit;
  const std::uint8_t control = ControlOf(event.button);
  if (!down || control == 0) return;
  if ((control & kPadGoOn) && backend.paused) {
    // Going on resumes, also a game standing still because its window is in the background:
    // the player may be playing with the pad alone. That press goes no further.
    backend.pause_asked = false;
    backend.background_play = !backend.focused;
    return;
  }
  pressed |= control;
}

void Stick(const SDL_ControllerAxisEvent& event) {
  Pad* pad = FindPad(event.which);
  if (!pad || event.axis != SDL_CONTROLLER_AXIS_LEFTX) return;
  const std::uint8_t stick = event.value <= -kDeadZone ? kPadLeft : event.value >= kDeadZone ? kPadRight : 0;
  pressed |= stick & ~pad->stick;
  pad->stick = stick;
}

std::uint8_t Held() {
  std::uint8_t held = 0;
  for (const Pad& pad : pads) {
    held |= pad.stick;
    for (std::size_t button = 0; button < controls.size(); ++button) {
      if (pad.buttons & (std::uint32_t{1} << button)) held |= controls[button];
    }
  }
  return held;
}

}  // namespace

void BindPadButtons() {
  controls.fill(0);
  controls[SDL_CONTROLLER_BUTTON_DPAD_LEFT] = kPadLeft;
  controls[SDL_CONTROLLER_BUTTON_DPAD_RIGHT] = kPadRight;
  for (int action = 0; action < kPadActionCount; ++action) {
    for (const std::string& name : CurrentSettings().pad[action].buttons) {
      // The settings hold only buttons that may be bound (not Back, nor the d-pad's left and
      // right); one this SDL does not know (an older one) binds nothing.
      const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
      if (button <= SDL_CONTROLLER_BUTTON_INVALID || button >= SDL_CONTROLLER_BUTTON_MAX) continue;
      if (button == SDL_CONTROLLER_BUTTON_BACK || (controls[button] & (kPadLeft | kPadRight))) continue;
      controls[button] |= kPadActionControls[action];
    }
  }
}

void StartPads() {
  pads.clear();
  pressed = 0;
  BindPadButtons();
  // The pads are read with the window in the background too, so that Start can go on there.
  SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
  // Pads plugged in already are announced as added, as those plugged in later are.
  started = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
  if (!started) Inform("no gamepads: %s", SDL_GetError());
}

void StopPads() {
  for (const Pad& pad : pads) SDL_GameControllerClose(pad.controller);
  pads.clear();
  pressed = 0;
  if (started) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  started = false;
}

void HandlePadEvent(const SDL_Event& event) {
  if (!started) return;
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: Open(event.cdevice.which); break;
    case SDL_CONTROLLERDEVICEREMOVED: Close(event.cdevice.which); break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: Button(event.cbutton); break;
    case SDL_CONTROLLERAXISMOTION: Stick(event.caxis); break;
  }
}

std::uint8_t PadKeys(bool in_play) {
  const std::uint8_t down = Held() | pressed;
  std::uint8_t keys = 0;
  if (down & kPadLeft) keys |= pump_state::kLeft;
  if (down & kPadRight) keys |= pump_state::kRight;
  if (down & kPadJump) keys |= pump_state::kSpace | (in_play ? 0 : pump_state::kReturn);
  if (down & kPadBack) keys |= pump_state::kEscape;
  if ((down & kPadGoOn) && !in_play) keys |= pump_state::kReturn;
  return keys;
}

bool PadAsksPause(bool in_play) { return in_play && (pressed & kPadGoOn); }

void ForgetPadPresses() { pressed = 0; }

}  // namespace sdl_backend

void platform::impl::Rumble() {
  for (const sdl_backend::Pad& pad : sdl_backend::pads) SDL_GameControllerRumble(pad.controller, 0x5000, 0xA000, 120);
}
