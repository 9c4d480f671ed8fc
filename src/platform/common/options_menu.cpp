/*
 * Holds the state of the options screen and turns presses into effects for the caller to carry
 * out. Activating a key or button row sets binding_, and moving or activating then does nothing
 * until Back, or a press of the kind that row awaits, ends the wait. KeyPressed and
 * PadButtonPressed write the new binding straight into the caller's Settings; other changes, such
 * as volume or language, are only returned as an OptionEffect. FillIn completes the messages after
 * their translation, so word order is the translation's own.
 */
#include "platform/common/options_menu.h"

#include <algorithm>

#include "platform/common/language.h"
#include "platform/common/pad_buttons.h"

namespace platform {
namespace {

// The screen's own lines are written in Japanese as the game's are, and looked up in the
// player's language (listed for the catalogues under this name).
constexpr const char* OverlayText(const char* text) { return text; }

// A key with a fixed use, which KeyPressed refuses to bind.
struct KeptKey {
  const char* name;  // as SDL names it
  const char* use;
};
// Names are compared exactly, capitals included, so the keypad's minus and plus need entries of
// their own.
const KeptKey kKeptKeys[] = {
    {"F11", OverlayText("フルスクリーン")},
    {"P", OverlayText("ポーズ")},
    {"Pause", OverlayText("ポーズ")},
    {"M", OverlayText("音のオン・オフ")},
    {"-", OverlayText("音量")},
    {"=", OverlayText("音量")},
    {"+", OverlayText("音量")},
    {"Keypad -", OverlayText("音量")},
    {"Keypad +", OverlayText("音量")},
    {"Tab", OverlayText("リプレイの早送り")},
    {"O", OverlayText("オプション")},
    {"S", OverlayText("ボードに送る")},
};

}  // namespace

// Having no action for other rows is what makes KeyPressed ignore a key while a pad row is
// waiting.
std::optional<Action> ActionOfRow(OptionRow row) {
  switch (row) {
    case OptionRow::kKeyLeft: return Action::kLeft;
    case OptionRow::kKeyRight: return Action::kRight;
    case OptionRow::kKeyJump: return Action::kJump;
    case OptionRow::kKeyGoOn: return Action::kGoOn;
    case OptionRow::kKeyBack: return Action::kBack;
    default: return std::nullopt;
  }
}

std::optional<PadAction> PadActionOfRow(OptionRow row) {
  switch (row) {
    case OptionRow::kPadJump: return PadAction::kJump;
    case OptionRow::kPadGoOn: return PadAction::kGoOn;
    case OptionRow::kPadBack: return PadAction::kBack;
    default: return std::nullopt;
  }
}

// The use comes back in Japanese; KeyPressed translates it when it builds the message.
std::optional<std::string> KeptKeyUse(const std::string& key_name) {
  for (const KeptKey& kept : kKeptKeys) {
    if (key_name == kept.name) return std::string(kept.use);
  }
  return std::nullopt;
}

// chosen_ is an index into rows_, so a row's number depends on `desktop`: kLanguage is 5 with the
// three window rows and 2 without them.
OptionsMenu::OptionsMenu(bool desktop) {
  rows_ = {OptionRow::kVolume, OptionRow::kSound};
  if (desktop) rows_.insert(rows_.end(), {OptionRow::kFullscreen, OptionRow::kWindowSize, OptionRow::kIntegerScale});
  rows_.insert(rows_.end(), {OptionRow::kLanguage, OptionRow::kKeyLeft, OptionRow::kKeyRight, OptionRow::kKeyJump,
                             OptionRow::kKeyGoOn, OptionRow::kKeyBack, OptionRow::kPadJump, OptionRow::kPadGoOn,
                             OptionRow::kPadBack, OptionRow::kBestRuns, OptionRow::kDefaults, OptionRow::kClose});
}

void OptionsMenu::Up() {
  if (binding_) return;
  // The index is unsigned, so 0 is handled apart: subtracting from it would give a huge number.
  chosen_ = chosen_ == 0 ? rows_.size() - 1 : chosen_ - 1;
  message_.clear();
}

void OptionsMenu::Down() {
  if (binding_) return;
  chosen_ = (chosen_ + 1) % rows_.size();
  message_.clear();
}

void OptionsMenu::Choose(std::size_t row) {
  // A row out of range is ignored, which keeps chosen_ a valid index.
  if (binding_ || row >= rows_.size()) return;
  // Choosing the current row again leaves its message standing.
  if (row != chosen_) message_.clear();
  chosen_ = row;
}

OptionEffect OptionsMenu::Left() {
  if (binding_) return OptionEffect::kNone;
  switch (ChosenRow()) {
    case OptionRow::kVolume: return OptionEffect::kVolumeDown;
    case OptionRow::kWindowSize: return OptionEffect::kWindowSmaller;
    case OptionRow::kLanguage: return OptionEffect::kLanguageBack;
    case OptionRow::kSound:
    case OptionRow::kFullscreen:
    // A switch has only two states, so Left and Right both flip it, just as Activate does.
    case OptionRow::kIntegerScale: return Activate();
    default: return OptionEffect::kNone;
  }
}

OptionEffect OptionsMenu::Right() {
  if (binding_) return OptionEffect::kNone;
  switch (ChosenRow()) {
    case OptionRow::kVolume: return OptionEffect::kVolumeUp;
    case OptionRow::kWindowSize: return OptionEffect::kWindowLarger;
    case OptionRow::kLanguage: return OptionEffect::kLanguageNext;
    case OptionRow::kSound:
    case OptionRow::kFullscreen:
    case OptionRow::kIntegerScale: return Activate();
    default: return OptionEffect::kNone;
  }
}

// Most rows only name an effect. The key and pad rows change the menu itself and return kNone, as
// nothing is bound until the press arrives.
OptionEffect OptionsMenu::Activate() {
  if (binding_) return OptionEffect::kNone;
  switch (ChosenRow()) {
    case OptionRow::kVolume: return OptionEffect::kVolumeUp;
    case OptionRow::kSound: return OptionEffect::kToggleSound;
    case OptionRow::kFullscreen: return OptionEffect::kToggleFullscreen;
    case OptionRow::kWindowSize: return OptionEffect::kWindowLarger;
    case OptionRow::kIntegerScale: return OptionEffect::kToggleIntegerScale;
    case OptionRow::kLanguage: return OptionEffect::kLanguageNext;
    case OptionRow::kKeyLeft:
    case OptionRow::kKeyRight:
    case OptionRow::kKeyJump:
    case OptionRow::kKeyGoOn:
    case OptionRow::kKeyBack:
      binding_ = true;
      message_ = Translated(OverlayText("割り当てるキーを押す（Escでやめる）"));
      return OptionEffect::kNone;
    case OptionRow::kPadJump:
    case OptionRow::kPadGoOn:
    case OptionRow::kPadBack:
      binding_ = true;
      message_ = Translated(OverlayText("割り当てるボタンを押す（Escでやめる）"));
      return OptionEffect::kNone;
    case OptionRow::kBestRuns: return OptionEffect::kShowBestRuns;
    // An earlier warning about a binding may no longer hold once the defaults return.
    case OptionRow::kDefaults: message_.clear(); return OptionEffect::kDefaults;
    case OptionRow::kClose: return OptionEffect::kClose;
  }
  return OptionEffect::kNone;
}

// Leaves one level at a time: during a wait it only cancels, with the settings untouched, and the
// next call closes the screen.
OptionEffect OptionsMenu::Back() {
  if (!binding_) return OptionEffect::kClose;
  binding_ = false;
  message_.clear();
  return OptionEffect::kNone;
}

OptionEffect OptionsMenu::KeyPressed(const std::string& key_name, Settings& settings) {
  const std::optional<Action> action = ActionOfRow(ChosenRow());
  if (!binding_ || !action) return OptionEffect::kNone;
  // Cleared before the key is judged, so a refused key ends the wait as well and the row must be
  // activated again.
  binding_ = false;
  if (const std::optional<std::string> use = KeptKeyUse(key_name)) {
    message_ = FillIn(Translated(OverlayText("{key}は{use}のキー：割り当てられません")),
                      {{"key", key_name}, {"use", Translated(use->c_str())}});
    return OptionEffect::kNone;
  }
  // Replaces the whole list: an action that had several keys is left with this one.
  settings.keys[static_cast<int>(*action)].keys = {key_name};
  message_.clear();
  // A key shared with another action is bound all the same, with a warning. If several others have
  // it, the message names the last, since each match overwrites the one before.
  for (int other = 0; other < kActionCount; ++other) {
    if (other == static_cast<int>(*action)) continue;
    const std::vector<std::string>& keys = settings.keys[other].keys;
    if (std::find(keys.begin(), keys.end(), key_name) != keys.end()) {
      message_ = FillIn(Translated(OverlayText("注意：{key}は{action}にも割り当て済み")),
                        {{"key", key_name}, {"action", Translated(kActionTitles[other])}});
    }
  }
  // Returned with or without a warning, since the settings have changed either way.
  return OptionEffect::kKeyBound;
}

// Follows the same course as KeyPressed, but for pad rows: a key's press does not end this wait,
// nor a button's press that of a key row.
OptionEffect OptionsMenu::PadButtonPressed(const std::string& button_name, Settings& settings) {
  const std::optional<PadAction> action = PadActionOfRow(ChosenRow());
  if (!binding_ || !action) return OptionEffect::kNone;
  binding_ = false;
  const std::optional<std::string> name = PadButtonName(button_name);
  const std::string shown = PadButtonShown(button_name);
  if (!name) {
    // With no name from PadButtonName, the message falls back on the name as it was passed in.
    message_ = FillIn(Translated(OverlayText("{button}は割り当てられません")), {{"button", button_name}});
    return OptionEffect::kNone;
  }
  if (const std::optional<KeptButton> kept = KeptPadButton(*name)) {
    message_ =
        *kept == KeptButton::kOptions
            ? FillIn(Translated(OverlayText("{button}はオプションのボタン：割り当てられません")), {{"button", shown}})
            : FillIn(Translated(OverlayText("{button}は左右移動のボタン：割り当てられません")), {{"button", shown}});
    return OptionEffect::kNone;
  }
  // Stores the name PadButtonName gave, not the one passed in; the search for duplicates below
  // compares that same name.
  settings.pad[static_cast<int>(*action)].buttons = {*name};
  message_.clear();
  for (int other = 0; other < kPadActionCount; ++other) {
    if (other == static_cast<int>(*action)) continue;
    const std::vector<std::string>& buttons = settings.pad[other].buttons;
    if (std::find(buttons.begin(), buttons.end(), *name) != buttons.end()) {
      message_ = FillIn(Translated(OverlayText("注意：{key}は{action}にも割り当て済み")),
                        {{"key", shown}, {"action", Translated(kPadActionTitles[other])}});
    }
  }
  return OptionEffect::kPadBound;
}

std::string KeysShown(const KeyBinding& binding) {
  std::string shown;
  // The separator goes before each key but the first: "Left" and "A" give "Left, A", and an empty
  // binding gives an empty string.
  for (const std::string& key : binding.keys) shown += (shown.empty() ? "" : ", ") + key;
  return shown;
}

std::string ButtonsShown(const PadBinding& binding) {
  std::string shown;
  for (const std::string& button : binding.buttons) shown += (shown.empty() ? "" : ", ") + PadButtonShown(button);
  return shown;
}

std::string FillIn(std::string text, const std::vector<std::pair<std::string, std::string>>& values) {
  for (const auto& [name, value] : values) {
    const std::string place = "{" + name + "}";
    // The search resumes after the inserted value, so a value containing its own place cannot loop
    // for ever. Values are filled in turn, so a later name is also replaced inside text inserted
    // earlier. A place with no value given stays as it is.
    for (std::size_t at = text.find(place); at != std::string::npos; at = text.find(place, at + value.size())) {
      text.replace(at, place.size(), value);
    }
  }
  return text;
}

// Indexed by the number of an Action, so the order must follow that enum. A title left out would
// not fail to build: the last entry would be null.
const char* const kActionTitles[kActionCount] = {OverlayText("左"), OverlayText("右"), OverlayText("ジャンプ"),
                                                 OverlayText("決定"), OverlayText("戻る")};
// Indexed by the number of a PadAction in the same way.
const char* const kPadActionTitles[kPadActionCount] = {OverlayText("ジャンプ"), OverlayText("決定・ポーズ"),
                                                       OverlayText("戻る")};

}  // namespace platform
