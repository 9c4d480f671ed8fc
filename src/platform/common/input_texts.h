#pragma once
// The game's texts that name a key, as the player is shown them: naming the keys the player has
// bound ("K key: leap" when jump is K), and on a touch screen what the player taps ("TAP TO
// START", the page's pads). The game hands over its own text as ever; only what is drawn changes.
// Each variant is a text of the platform's with named places ({jump}), looked up in the player's
// language like any other.
#include <array>
#include <string>
#include <vector>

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

// The platform's own lines that name the player's controls, written in Japanese (each translated
// before it is drawn). Where the game runs: on a desktop, in a page played with a keyboard, or in
// a page on a touch screen, whose buttons at the top right are (left to right) the sound, pause,
// options and full screen.
enum class Controls { kDesktop, kPageKeyboard, kPageTouch };
Controls ControlsOf(bool in_a_page, bool touch);
// On the title, how to open the options ("O: options", or the page's gear button).
const char* OptionsHint(Controls controls);
// The pause picture's lines, one to a line: what works while paused (the keys, or the page's
// buttons).
std::vector<const char*> PauseLines(Controls controls);

}  // namespace platform
