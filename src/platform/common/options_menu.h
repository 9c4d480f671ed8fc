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
  kPadJump,
  kPadGoOn,
  kPadBack,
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
  kPadBound,  // the settings' pad buttons changed: bind them anew
  kShowBestRuns,
  kDefaults,
  kClose,
};

// The actions as the screen names them, in the player's language once looked up.
extern const char* const kActionTitles[kActionCount];
extern const char* const kPadActionTitles[kPadActionCount];

// The action a key row binds.
std::optional<Action> ActionOfRow(OptionRow row);
// The pad action a pad row binds.
std::optional<PadAction> PadActionOfRow(OptionRow row);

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

  // Waiting for the key (a key row) or the pad's button (a pad row) to bind to the chosen row's
  // action.
  bool Binding() const { return binding_; }
  bool BindingPad() const { return binding_ && PadActionOfRow(ChosenRow()).has_value(); }
  // The key pressed while binding a key row (by its name). Bound in `settings` (replacing the
  // action's keys) unless it is kept; `message` says why it was refused, or warns of a key bound
  // twice. Nothing while a pad row is binding.
  OptionEffect KeyPressed(const std::string& key_name, Settings& settings);
  // The pad's button pressed while binding a pad row (by its name in the settings, "a",
  // "leftshoulder"), as KeyPressed: bound in `settings` unless it is kept (Back, which opens
  // this screen, or the d-pad's left and right), a warning when another pad action has it too.
  // Nothing while a key row is binding.
  OptionEffect PadButtonPressed(const std::string& button_name, Settings& settings);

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
// The buttons bound to a pad action, for a row: "A, Y".
std::string ButtonsShown(const PadBinding& binding);

// The text with each "{name}" replaced by its value: the catalogues' texts carry named places
// rather than printf formats, so that a translation can put them in any order.
std::string FillIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values);

}  // namespace platform
