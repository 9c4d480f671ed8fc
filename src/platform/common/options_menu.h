#pragma once
// The options screen's rows and what the player's presses do to them, apart from how it is
// drawn and from SDL: which row is chosen, a key being bound, and the changes to the settings
// each press asks for. The backend applies a change (the volume, full screen...) and draws.
#include <optional>
#include <string>
#include <vector>

#include "platform/common/settings.h"

namespace platform {

enum class OptionRow {
  kVolume,
  kSound,
  kFullscreen,    // desktop only
  kWindowSize,    // desktop only
  kIntegerScale,  // desktop only
  kLanguage,
  kKeyLeft,
  kKeyRight,
  kKeyJump,
  kKeyGoOn,
  kKeyBack,
  kPad,
  kBestRuns,
  kDefaults,
  kClose,
};

// What a press asks the backend to do.
enum class OptionEffect {
  kNone,
  kVolumeDown,
  kVolumeUp,
  kToggleSound,
  kToggleFullscreen,
  kWindowSmaller,
  kWindowLarger,
  kToggleIntegerScale,
  kLanguageBack,  // the language before in the list
  kLanguageNext,
  kKeyBound,  // the settings' keys changed: bind them anew
  kShowBestRuns,
  kDefaults,
  kClose,
};

// The actions as the screen names them, in the player's language once looked up.
extern const char* const kActionTitles[kActionCount];

// The action a key row binds.
std::optional<Action> ActionOfRow(OptionRow row);

// Why a key cannot be bound to one of the game's actions: it works the window, the sound or
// this screen at any moment (F11, P, Pause, M, -, =, +, Tab, O), or sends a run to a board (S).
// Nothing when it can be.
std::optional<std::string> KeptKeyUse(const std::string& key_name);

class OptionsMenu {
 public:
  explicit OptionsMenu(bool desktop);
  const std::vector<OptionRow>& Rows() const { return rows_; }
  std::size_t Chosen() const { return chosen_; }
  OptionRow ChosenRow() const { return rows_[chosen_]; }

  void Up();
  void Down();
  void Choose(std::size_t row);
  OptionEffect Left();
  OptionEffect Right();
  OptionEffect Activate();  // Return, the pad's A, a tap on the row
  OptionEffect Back();      // Escape, the pad's B: stops binding, or closes

  // Waiting for the key to bind to the chosen row's action.
  bool Binding() const { return binding_; }
  // The key pressed while binding (by its name). Bound in `settings` (replacing the action's
  // keys) unless it is kept; `message` says why it was refused, or warns of a key bound twice.
  OptionEffect KeyPressed(const std::string& key_name, Settings& settings);

  // The line under the rows: a refusal, a warning or a hint; empty when none.
  const std::string& Message() const { return message_; }
  void SetMessage(std::string message) { message_ = std::move(message); }

 private:
  std::vector<OptionRow> rows_;
  std::size_t chosen_ = 0;
  bool binding_ = false;
  std::string message_;
};

// The key names bound to an action, for a row: "Space, Up, Z, X".
std::string KeysShown(const KeyBinding& binding);

// The text with each "{name}" replaced by its value: the catalogues' texts carry named places
// rather than printf formats, so that a translation can put them in any order.
std::string FillIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace platform
