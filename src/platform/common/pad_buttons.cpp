/*
 * Answers what a controller button is called in the settings, how it is labelled on the screen and
 * whether it may be bound, all from one table searched without regard to case.
 */
#include "platform/common/pad_buttons.h"

namespace platform {
namespace {

struct PadButton {
  const char* name;   // as SDL names it in a game controller's layout
  const char* shown;  // on the options screen, in every language
};
// In SDL's order of a game controller's buttons.
constexpr PadButton kPadButtons[] = {
    {"a", "A"},
    {"b", "B"},
    {"x", "X"},
    {"y", "Y"},
    {"back", "Back"},
    {"guide", "Guide"},
    {"start", "Start"},
    {"leftstick", "LS"},
    {"rightstick", "RS"},
    {"leftshoulder", "LB"},
    {"rightshoulder", "RB"},
    {"dpup", "↑"},
    {"dpdown", "↓"},
    {"dpleft", "←"},
    {"dpright", "→"},
    {"misc1", "Share"},
    {"paddle1", "P1"},
    {"paddle2", "P2"},
    {"paddle3", "P3"},
    {"paddle4", "P4"},
    {"touchpad", "Touchpad"},
};

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Only the argument is lowered, so a table name with a capital in it would never be found. The
// pointer leads into the static table and stays valid for the whole run.
const PadButton* Find(const std::string& name) {
  std::string lower = name;
  for (char& c : lower) c = Lower(c);
  for (const PadButton& button : kPadButtons) {
    if (lower == button.name) return &button;
  }
  return nullptr;
}

}  // namespace

std::optional<std::string> PadButtonName(const std::string& name) {
  const PadButton* button = Find(name);
  if (!button) return std::nullopt;
  return std::string(button->name);
}

std::string PadButtonShown(const std::string& name) {
  const PadButton* button = Find(name);
  // A name the table lacks is shown just as it was given.
  return button ? button->shown : name;
}

// An unknown name gives nothing, as a bindable button does, so only PadButtonName tells the two
// apart. "DpLeft" is lowered to "dpleft" and gives kMoving.
std::optional<KeptButton> KeptPadButton(const std::string& name) {
  const std::optional<std::string> known = PadButtonName(name);
  if (!known) return std::nullopt;
  if (*known == "back") return KeptButton::kOptions;
  if (*known == "dpleft" || *known == "dpright") return KeptButton::kMoving;
  return std::nullopt;
}

}  // namespace platform
