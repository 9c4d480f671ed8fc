#pragma once
// The player's settings, kept between runs of the game in a plain TOML file the player may edit:
// full screen or window, the window's size, whole-multiple scaling, the volume, mute, the
// language, the keys of the game's five actions and the pad's buttons. The file is read at
// start; it is written whole, and only once a setting has changed. Options on the command line
// hold for that run only and are never written.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/common/command_line.h"

namespace platform {

// The game's actions, which keys drive: they are what the game reads (and replays record).
enum class Action { kLeft, kRight, kJump, kGoOn, kBack };
constexpr int kActionCount = 5;
// Their names in the settings file, in the order above.
extern const char* const kActionNames[kActionCount];

// The keys bound to an action, by their names ("Left", "Space", "Z", "Keypad Enter"), and the
// line of the file that bound them (0: the defaults).
struct KeyBinding {
  std::vector<std::string> keys;
  int line = 0;
  bool operator==(const KeyBinding& other) const { return keys == other.keys; }
};

// The actions a pad's buttons are bound to: the game's jump, going on (on the screens; in play it
// pauses and goes on again) and back. The d-pad's left and right and the left stick always move,
// and Back (Select) always opens the options screen (pad_buttons.h).
enum class PadAction { kJump, kGoOn, kBack };
constexpr int kPadActionCount = 3;
// Their names in the settings file, in the order above.
extern const char* const kPadActionNames[kPadActionCount];
// A pad action takes at most this many buttons; a longer list is said, and the rest left out.
constexpr int kMostButtonsPerPadAction = 8;

// The buttons bound to a pad action, by the names SDL's game controllers give them ("a",
// "start", "leftshoulder"), and the line of the file that bound them (0: the defaults).
struct PadBinding {
  std::vector<std::string> buttons;
  int line = 0;
  bool operator==(const PadBinding& other) const { return buttons == other.buttons; }
};

struct Settings {
  bool fullscreen = false;
  int window_width = 0;  // the window's last size in a window, in points; 0: none yet
  int window_height = 0;
  bool integer_scale = false;
  int volume = kLoudest;  // 0..100
  bool mute = false;
  std::string language;  // empty: from the locale
  std::array<KeyBinding, kActionCount> keys;
  std::array<PadBinding, kPadActionCount> pad;
  std::string board_address;  // a best-runs board the player may send runs to; empty: none
  std::string board_name;     // the name runs are sent under; empty: the game's own
  bool operator==(const Settings& other) const {
    return fullscreen == other.fullscreen && window_width == other.window_width &&
           window_height == other.window_height && integer_scale == other.integer_scale && volume == other.volume &&
           mute == other.mute && language == other.language && keys == other.keys && pad == other.pad &&
           board_address == other.board_address && board_name == other.board_name;
  }
  bool operator!=(const Settings& other) const { return !(*this == other); }
};

Settings DefaultSettings();

// The settings a file's text holds, on top of the defaults; `problems` gets one line for each
// thing that could not be used ("FILE:LINE: what"), which keeps its default.
Settings ParseSettings(const std::string& text, const std::string& file, std::vector<std::string>& problems);
// The file's text for the settings.
std::string FormatSettings(const Settings& settings);

// The settings of this run: those kept, with the command line's options over them.
Settings WithOptions(Settings kept, const Options& options);

// --- The settings of the running game ---

// Reads the settings file in `folder` (empty: none is read or written, as with --no-settings),
// saying in one line each what could not be used.
void LoadSettings(const std::string& folder, const Options& options);
// The settings in force.
const Settings& CurrentSettings();
// The player changed a setting: it holds from now on, and is kept (written at the next
// SaveChangedSettings) if it differs from what is kept. `change` is applied to the settings in
// force and to those kept alike.
template <typename Change>
void ChangeSettings(Change change);
// Writes the settings file whole if a setting has changed since it was read or last written;
// one line if it cannot be.
void SaveChangedSettings();
// Where the file is (empty: none).
const std::string& SettingsFile();

namespace settings_detail {
Settings& InForce();
Settings& Kept();
void MarkChanged();
}  // namespace settings_detail

template <typename Change>
void ChangeSettings(Change change) {
  change(settings_detail::InForce());
  Settings kept = settings_detail::Kept();
  change(kept);
  if (kept == settings_detail::Kept()) return;
  settings_detail::Kept() = kept;
  settings_detail::MarkChanged();
}

}  // namespace platform
