// The options screen's rows and presses, apart from SDL: a key or a pad's button bound by
// pressing it, the buttons and keys kept for the player refused with the reason, a warning for
// one bound twice, and what each row asks of the backend.
#include "platform/common/options_menu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/common/language.h"
#include "platform/common/pad_buttons.h"
#include "platform/common/settings.h"

namespace {

using platform::OptionEffect;
using platform::OptionRow;
using platform::OptionsMenu;
using platform::PadAction;
using platform::Settings;

// The menu with `row` chosen.
OptionsMenu At(OptionRow row) {
  OptionsMenu menu(true);
  const auto& rows = menu.Rows();
  const auto at = std::find(rows.begin(), rows.end(), row);
  EXPECT_NE(at, rows.end());
  menu.Choose(static_cast<std::size_t>(at - rows.begin()));
  return menu;
}

// The screen's own lines as written (no catalogue: Japanese).
class OptionsMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::SetCatalogueFolders({});
    platform::StartTranslation("ja");
  }
};

TEST_F(OptionsMenuTest, EveryPadActionHasItsRowOnEveryTarget) {
  for (const bool desktop : {true, false}) {
    const OptionsMenu menu(desktop);
    std::vector<PadAction> bound;
    for (OptionRow row : menu.Rows()) {
      if (const auto action = platform::PadActionOfRow(row)) bound.push_back(*action);
    }
    EXPECT_EQ(bound, (std::vector<PadAction>{PadAction::kJump, PadAction::kGoOn, PadAction::kBack}));
  }
  EXPECT_EQ(platform::ButtonsShown(platform::DefaultSettings().pad[0]), "A");
  EXPECT_EQ(platform::ButtonsShown({{"rightshoulder", "dpup", "start"}, 0}), "RB, ↑, Start");
}

struct PadCase {
  const char* name;
  OptionRow row;
  const char* pressed;  // the button, as SDL names it
  OptionEffect effect;
  std::vector<std::string> jump, go_on, back;  // the pad's buttons afterwards
  std::vector<const char*> said;               // what the line under the rows holds ("": nothing)
};

TEST_F(OptionsMenuTest, APadButtonPressedWhileBindingIsBoundRefusedOrWarnedOf) {
  const PadCase cases[] = {
      {"jump on X", OptionRow::kPadJump, "x", OptionEffect::kPadBound, {"x"}, {"start"}, {"b"}, {}},
      {"going on on a shoulder",
       OptionRow::kPadGoOn,
       "rightshoulder",
       OptionEffect::kPadBound,
       {"a"},
       {"rightshoulder"},
       {"b"},
       {}},
      {"back on the d-pad's down",
       OptionRow::kPadBack,
       "dpdown",
       OptionEffect::kPadBound,
       {"a"},
       {"start"},
       {"dpdown"},
       {}},
      {"Back opens this screen",
       OptionRow::kPadJump,
       "back",
       OptionEffect::kNone,
       {"a"},
       {"start"},
       {"b"},
       {"Back", "オプションのボタン", "割り当てられません"}},
      {"the d-pad's left moves",
       OptionRow::kPadBack,
       "dpleft",
       OptionEffect::kNone,
       {"a"},
       {"start"},
       {"b"},
       {"←", "左右移動", "割り当てられません"}},
      {"the d-pad's right moves",
       OptionRow::kPadGoOn,
       "dpright",
       OptionEffect::kNone,
       {"a"},
       {"start"},
       {"b"},
       {"→", "左右移動"}},
      {"B bound to jump as well as back",
       OptionRow::kPadJump,
       "b",
       OptionEffect::kPadBound,
       {"b"},
       {"start"},
       {"b"},
       {"注意", "B", "戻る"}},
      {"A bound to going on as well as jump",
       OptionRow::kPadGoOn,
       "a",
       OptionEffect::kPadBound,
       {"a"},
       {"a"},
       {"b"},
       {"注意", "A", "ジャンプ"}},
      {"a button no pad has",
       OptionRow::kPadJump,
       "paddle9",
       OptionEffect::kNone,
       {"a"},
       {"start"},
       {"b"},
       {"paddle9"}},
  };
  for (const PadCase& c : cases) {
    SCOPED_TRACE(c.name);
    OptionsMenu menu = At(c.row);
    Settings settings = platform::DefaultSettings();
    EXPECT_EQ(menu.Activate(), OptionEffect::kNone);
    EXPECT_TRUE(menu.BindingPad());
    EXPECT_EQ(menu.PadButtonPressed(c.pressed, settings), c.effect);
    EXPECT_FALSE(menu.Binding()) << "one press, bound or refused, ends the binding";
    EXPECT_EQ(settings.pad[0].buttons, c.jump);
    EXPECT_EQ(settings.pad[1].buttons, c.go_on);
    EXPECT_EQ(settings.pad[2].buttons, c.back);
    EXPECT_EQ(settings.keys, platform::DefaultSettings().keys);
    if (c.said.empty()) {
      EXPECT_EQ(menu.Message(), "");
    }
    for (const char* part : c.said) EXPECT_NE(menu.Message().find(part), std::string::npos) << menu.Message();
  }
}

// A key row binds keys and a pad row buttons: the other kind of press leaves it waiting, and
// Escape (or the keyboard's back) stops it.
TEST_F(OptionsMenuTest, EachRowBindsItsOwnKindOfPress) {
  Settings settings = platform::DefaultSettings();
  OptionsMenu pad_row = At(OptionRow::kPadJump);
  pad_row.Activate();
  EXPECT_EQ(pad_row.KeyPressed("K", settings), OptionEffect::kNone);
  EXPECT_TRUE(pad_row.BindingPad()) << "a key does not end the wait for a button";
  EXPECT_NE(pad_row.Message().find("ボタン"), std::string::npos) << pad_row.Message();
  pad_row.Down();
  EXPECT_EQ(pad_row.ChosenRow(), OptionRow::kPadJump) << "the row stays chosen while binding";
  EXPECT_EQ(pad_row.Back(), OptionEffect::kNone);
  EXPECT_FALSE(pad_row.Binding());
  EXPECT_EQ(pad_row.PadButtonPressed("x", settings), OptionEffect::kNone) << "not binding any more";

  OptionsMenu key_row = At(OptionRow::kKeyJump);
  key_row.Activate();
  EXPECT_TRUE(key_row.Binding());
  EXPECT_FALSE(key_row.BindingPad());
  EXPECT_EQ(key_row.PadButtonPressed("x", settings), OptionEffect::kNone);
  EXPECT_TRUE(key_row.Binding());
  EXPECT_EQ(key_row.KeyPressed("K", settings), OptionEffect::kKeyBound);
  EXPECT_EQ(settings.keys[static_cast<int>(platform::Action::kJump)].keys, std::vector<std::string>{"K"});
  EXPECT_EQ(settings.pad, platform::DefaultSettings().pad);
}

TEST_F(OptionsMenuTest, TheDefaultsRowAsksForTheDefaults) {
  OptionsMenu menu = At(OptionRow::kDefaults);
  EXPECT_EQ(menu.Activate(), OptionEffect::kDefaults);
  const Settings defaults = platform::DefaultSettings();
  EXPECT_EQ(defaults.pad[static_cast<int>(PadAction::kJump)].buttons, std::vector<std::string>{"a"});
  EXPECT_EQ(defaults.pad[static_cast<int>(PadAction::kGoOn)].buttons, std::vector<std::string>{"start"});
  EXPECT_EQ(defaults.pad[static_cast<int>(PadAction::kBack)].buttons, std::vector<std::string>{"b"});
}

// The names the settings file and SDL give a button, in any case; those kept for the player.
TEST_F(OptionsMenuTest, ButtonsAreKnownByTheirNamesInAnyCase) {
  EXPECT_EQ(platform::PadButtonName("LeftShoulder"), "leftshoulder");
  EXPECT_EQ(platform::PadButtonName("A"), "a");
  EXPECT_FALSE(platform::PadButtonName("z").has_value());
  EXPECT_FALSE(platform::PadButtonName("").has_value());
  EXPECT_EQ(platform::KeptPadButton("BACK"), platform::KeptButton::kOptions);
  EXPECT_EQ(platform::KeptPadButton("dpright"), platform::KeptButton::kMoving);
  EXPECT_FALSE(platform::KeptPadButton("dpup").has_value());
  EXPECT_FALSE(platform::KeptPadButton("start").has_value());
}

}  // namespace

namespace {

// In English every row of a key or a pad's button names its action alike, in small letters ("Key:
// left", "Key: back"), as the warnings do mid-sentence; the best runs' own way back says where it
// goes, and the language taken from the system reads as words.
TEST(OptionWordsTest, TheRowsOfKeysAndButtonsNameTheirActionsAlike) {
  platform::SetCatalogueFolders({CATALOGUE_DIR});
  platform::StartTranslation("en");
  std::vector<const char*> titles(platform::kActionTitles, platform::kActionTitles + platform::kActionCount);
  titles.insert(titles.end(), platform::kPadActionTitles, platform::kPadActionTitles + platform::kPadActionCount);
  for (const char* title : titles) {
    const std::string label =
        platform::FillIn(platform::Translated("キー：{action}"), {{"action", platform::Translated(title)}});
    SCOPED_TRACE(label);
    ASSERT_EQ(label.rfind("Key: ", 0), 0u);
    const char first = label[5];
    EXPECT_TRUE(first >= 'a' && first <= 'z') << "in small letters";
  }
  EXPECT_STRNE(platform::Translated("オプションに戻る"), platform::Translated("戻る"));
  EXPECT_STREQ(platform::Translated("システムの言語"), "from the system");
  platform::StartTranslation("ja");
  platform::SetCatalogueFolders({});
}

}  // namespace
