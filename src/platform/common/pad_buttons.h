#pragma once
// A pad's buttons, by the names SDL's game controllers give them ("a", "start", "leftshoulder",
// "dpup"): the names the settings file binds them by, and the names the options screen shows.
// The d-pad's left and right and the left stick always move; Back (Select) always opens the
// options screen: those are never bound to anything else.
#include <optional>
#include <string>

namespace platform {

// Why a button is never bound to an action.
enum class KeptButton {
  kOptions,  // Back (Select) opens and closes the options screen
  kMoving,   // the d-pad's left and right move
};

// The button's name as the settings file has it (lower case), for a name in any case; nothing
// when no button of a game controller is called so.
std::optional<std::string> PadButtonName(const std::string& name);

// The button as the options screen shows it: "A", "Start", "LB", "↑".
std::string PadButtonShown(const std::string& name);

// Why the button cannot be bound, or nothing when it can.
std::optional<KeptButton> KeptPadButton(const std::string& name);

}  // namespace platform
