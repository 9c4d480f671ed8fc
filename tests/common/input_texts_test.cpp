// The game's texts that name a key, shown with the player's own keys or taps, in the player's
// language; every other text as the catalogue has it.
#include "platform/common/input_texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/common/language.h"
#include "platform/common/session.h"
#include "platform/common/settings.h"

namespace {

using platform::Action;
using platform::InputNames;
using platform::Settings;

// Sets the language, the catalogue folder and the names of the player's input, then compares the
// text shown with the text expected. The platform keeps these settings between calls, so they are
// put back after a test. Texts are looked up by the game's own wording, and key names are filled
// in for Japanese as well as English. The settings made here list the given key before Space, and
// the expected texts name only that first key.
Settings WithJumpOn(const char* key) {
  Settings settings = platform::DefaultSettings();
  settings.keys[static_cast<int>(Action::kJump)].keys = {key, "Space"};
  return settings;
}

class InputTextsTest : public ::testing::Test {
 protected:
  // Language, folders and input names outlive a test, so they are reset after each one. No folders
  // and Japanese bring back the texts as written; the default settings without touch bring back
  // the default key names.
  void TearDown() override {
    platform::SetCatalogueFolders({});
    platform::StartTranslation("ja");
    platform::NameTheInput(InputNames::Of(platform::DefaultSettings(), false));
  }
  // Sets the folder before starting the language, and leaves the input names alone, so a caller
  // may set those before or after.
  void InLanguage(const char* language) {
    platform::SetCatalogueFolders({CATALOGUE_DIR});
    platform::StartTranslation(language);
  }
};

TEST_F(InputTextsTest, EachTextNamesTheKeysBoundOrTheTaps) {
  struct Case {
    const char* language;
    Settings settings;
    bool touch;
    const char* game;
    const char* shown;
  };
  // One text covers both directions, so its keys come from two actions, left first: A and D give
  // "A D keys: steer".
  Settings arrows = platform::DefaultSettings();
  arrows.keys[static_cast<int>(Action::kLeft)].keys = {"A"};
  arrows.keys[static_cast<int>(Action::kRight)].keys = {"D"};
  // The name bound is in mixed case, while the text shows it in capitals: KEYPAD ENTER.
  Settings go_on = platform::DefaultSettings();
  go_on.keys[static_cast<int>(Action::kGoOn)].keys = {"Keypad Enter"};
  const Settings defaults = platform::DefaultSettings();
  const Case cases[] = {
      // The default keys: as the game writes them.
      {"ja", defaults, false, "SPACEキーでジャンプ", "SPACEキーでジャンプ"},
      {"ja", defaults, false, "方向キー　←→で移動", "方向キー　←→で移動"},
      {"ja", defaults, false, "PLEASE PUSH RETURN KEY", "PLEASE PUSH RETURN KEY"},
      {"en", defaults, false, "SPACEキーでジャンプ", "SPACE key: leap"},
      {"en", defaults, false, "RETURNキーでもう一度", "RETURN: play again"},
      // Keys of the player's.
      {"ja", WithJumpOn("K"), false, "SPACEキーでジャンプ", "Kキーでジャンプ"},
      {"en", WithJumpOn("K"), false, "SPACEキーでジャンプ", "K key: leap"},
      {"en", arrows, false, "方向キー　←→で移動", "A D keys: steer"},
      {"en", go_on, false, "PLEASE PUSH RETURN KEY", "PLEASE PUSH KEYPAD ENTER KEY"},
      {"en", go_on, false, "RETURNキーでもう一度", "KEYPAD ENTER: play again"},
      // A touch screen: what the player taps, whatever keys are bound.
      {"en", WithJumpOn("K"), true, "PLEASE PUSH RETURN KEY", "TAP TO START"},
      {"en", defaults, true, "SPACEキーでジャンプ", "▲ pad: leap"},
      {"en", defaults, true, "RETURNキーでもう一度", "TAP: play again"},
      {"ja", defaults, true, "方向キー　←→で移動", "◀ ▶ パッドで移動"},
      // A text that names no key: as the catalogue has it.
      {"en", WithJumpOn("K"), true, "押しっぱなしで滑空", "Hold it to glide"},
  };
  for (const Case& c : cases) {
    InLanguage(c.language);
    platform::NameTheInput(InputNames::Of(c.settings, c.touch));
    EXPECT_STREQ(platform::ShownText(c.game), c.shown) << c.language << " " << c.game << (c.touch ? " (touch)" : "");
  }
}

// The input is named once, before either language is chosen. J has to appear in both, so the names
// cannot be fixed into the texts of one language.
TEST_F(InputTextsTest, ALanguageChosenLaterIsFollowed) {
  platform::NameTheInput(InputNames::Of(WithJumpOn("J"), false));
  InLanguage("ja");
  EXPECT_STREQ(platform::ShownText("SPACEキーでジャンプ"), "Jキーでジャンプ");
  InLanguage("en");
  EXPECT_STREQ(platform::ShownText("SPACEキーでジャンプ"), "J key: leap");
}

// The platform's own lines that name the controls: keys on a keyboard, the page's buttons on a
// touch screen, never a key there.
TEST_F(InputTextsTest, TheTitlesCornerAndThePauseLinesNameTheKeysOrThePagesButtons) {
  using platform::Controls;
  // The first argument tells a page from a desktop, and touch changes the answer only on a page.
  EXPECT_EQ(platform::ControlsOf(false, false), Controls::kDesktop);
  EXPECT_EQ(platform::ControlsOf(false, true), Controls::kDesktop) << "a desktop's touch screen has its keyboard";
  EXPECT_EQ(platform::ControlsOf(true, false), Controls::kPageKeyboard);
  EXPECT_EQ(platform::ControlsOf(true, true), Controls::kPageTouch);
  InLanguage("en");
  struct Case {
    Controls controls;
    const char* corner;
    std::vector<std::string> pause;
  };
  const Case cases[] = {
      {Controls::kDesktop,
       "O: options",
       {"P, Esc  resume", "O  options", "M  sound on or off   - =  volume", "F11  full screen", "Ctrl+Q  quit"}},
      {Controls::kPageKeyboard,
       "O: options",
       {"P, Esc  resume", "O  options", "M  sound on or off   - =  volume", "The button top right: full screen"}},
      {Controls::kPageTouch,
       "Gear button, top right: options",
       {"Pause button  resume", "Gear button  options", "Speaker button  sound on or off",
        "Rightmost button  full screen"}},
  };
  // The comma, colon or space after a letter matters: a bare P would also match "Pause button".
  const char* const keys[] = {"P,", "Esc", "O ", "O:", "M ", "F11", "Ctrl", "- ="};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.controls));
    EXPECT_STREQ(platform::Translated(platform::OptionsHint(c.controls)), c.corner);
    std::vector<std::string> pause;
    for (const char* line : platform::PauseLines(c.controls)) {
      // A line that comes back unchanged has no English text in the catalogue.
      EXPECT_STRNE(platform::Translated(line), line) << "translated: " << line;
      pause.emplace_back(platform::Translated(line));
    }
    EXPECT_EQ(pause, c.pause);
    // The other two kinds of controls name keys on purpose, so the search below would fail on
    // them.
    if (c.controls != Controls::kPageTouch) continue;
    // Added only after the pause lines were compared, so that the search for key names covers the
    // corner too.
    pause.emplace_back(c.corner);
    for (const std::string& line : pause) {
      for (const char* key : keys) EXPECT_EQ(line.find(key), std::string::npos) << line << " names the key " << key;
    }
  }
  // As written, in Japanese: the gear and the other buttons, no key.
  InLanguage("ja");
  EXPECT_STREQ(platform::Translated(platform::OptionsHint(Controls::kPageTouch)), "右上の歯車のボタン：オプション");
  EXPECT_STREQ(platform::Translated(platform::PauseLines(Controls::kPageTouch).front()), "ポーズのボタン　つづける");
}

}  // namespace

namespace {

// Stands outside the fixture, so it resets the platform itself. EXPECT goes on after a failure,
// which lets the resetting lines at the end still run.
TEST(EndingLineTest, TheLineAfterTheCountTakesItsForm) {
  std::int32_t souls = 1;
  platform::GameWatch watch;
  // The watch holds an address, not a count: setting souls to 2 changes the next text without
  // another call to WatchGame.
  watch.soul_count = &souls;
  platform::WatchGame(watch);
  platform::SetCatalogueFolders({CATALOGUE_DIR});
  platform::StartTranslation("en");
  // The game's text ends in a line break, which the text shown lacks in both languages.
  EXPECT_STREQ(platform::ShownText("の魂を天国へ導きました\n"), "soul to heaven");
  souls = 2;
  EXPECT_STREQ(platform::ShownText("の魂を天国へ導きました\n"), "souls to heaven");
  platform::StartTranslation("ja");
  EXPECT_STREQ(platform::ShownText("の魂を天国へ導きました\n"), "の魂を天国へ導きました");
  // Replaces the watch before souls goes out of scope, so that no later lookup reads the count
  // through a dangling pointer.
  platform::WatchGame({});
  platform::SetCatalogueFolders({});
}

}  // namespace
