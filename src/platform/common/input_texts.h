#pragma once
// The game's texts that name a key, as the player is shown them: naming the keys the player has
// bound ("K key: leap" when jump is K), and on a touch screen what the player taps ("TAP TO
// START", the page's pads). The game hands over its own text as ever; only what is drawn changes.
// Each variant is a text of the platform's with named places ({jump}), looked up in the player's
// language like any other.
#include <array>
#include <string>

#include "platform/common/settings.h"

namespace platform {

// The names shown for the keys bound: the first key of each action, in capitals ("SPACE").
struct InputNames {
  std::array<std::string, kActionCount> keys;
  bool touch = false;  // the player taps a touch screen
  static InputNames Of(const Settings& settings, bool touch);
};

// Sets the names the texts are shown with, from now on (and again after the language changes).
void NameTheInput(const InputNames& names);
// The game's text as it is drawn: in the player's language, and naming their own input where it
// names a key.
const char* ShownText(const char* text);

}  // namespace platform
