#pragma once
// A pad for the backend's tests, through SDL's virtual joysticks: it is reported to the backend as
// a game controller plugged in, and its buttons and stick as a real pad's.
#include <SDL.h>
#include <gtest/gtest.h>

namespace backend_test {

// A virtual pad with every button and axis of SDL's standard game controller, in SDL's order,
// that counts the rumbles asked of it.
class VirtualPad {
 public:
  VirtualPad() {
    SDL_VirtualJoystickDesc description;
    SDL_zero(description);
    description.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    description.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    description.naxes = SDL_CONTROLLER_AXIS_MAX;
    description.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    description.name = "virtual test pad";
    description.userdata = this;
    description.Rumble = [](void* pad, Uint16 low, Uint16 high) {
      static_cast<VirtualPad*>(pad)->rumbles_ += low > 0 || high > 0;
      return 0;
    };
    const int index = SDL_JoystickAttachVirtualEx(&description);
    EXPECT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    EXPECT_NE(joystick_, nullptr) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(index)) << "SDL maps the virtual pad as a game controller";
  }
  ~VirtualPad() { Unplug(); }
  void Unplug() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick_);
    SDL_JoystickClose(joystick_);
    joystick_ = nullptr;
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
      if (SDL_JoystickGetDeviceInstanceID(index) == id) SDL_JoystickDetachVirtual(index);
    }
  }
  // The pad's state changes; SDL reports it as events when it next looks at its pads.
  void Set(SDL_GameControllerButton button, bool down) {
    SDL_JoystickSetVirtualButton(joystick_, button, down ? 1 : 0);
    SDL_PumpEvents();
  }
  void Tilt(Sint16 left_x) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, left_x);
    SDL_PumpEvents();
  }
  int rumbles() const { return rumbles_; }
  // The id SDL's events give the pad (the `which` of a button's event).
  SDL_JoystickID id() const { return SDL_JoystickInstanceID(joystick_); }

 private:
  SDL_Joystick* joystick_ = nullptr;
  int rumbles_ = 0;
};

}  // namespace backend_test
