// The player's language: which catalogue the environment and --lang choose (a table, as gettext
// chooses), where catalogues are found, and the English catalogue in the game's face: every
// text of the game translated, each fitting the place and space of the Japanese text.
#include "platform/sdl/translation.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "backend_test.h"
#include "platform/sdl/session.h"

namespace backend_test {
namespace {

using sdl_backend::LanguagesAsked;
using sdl_backend::LocaleSettings;

struct LanguageCase {
  const char* option;
  LocaleSettings settings;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG
  const char* languages;    // as gettext is to read them; "": as written
};

const LanguageCase kLanguageCases[] = {
    {"", {"", "", "", ""}, ""},
    {"", {"", "", "", "C"}, ""},
    {"", {"en", "", "", "C"}, ""},  // gettext ignores LANGUAGE in the C locale
    {"", {"en", "", "", "POSIX"}, ""},
    {"", {"en", "", "", "C.UTF-8"}, "en"},
    {"", {"", "", "", "C.UTF-8"}, ""},  // names no language
    {"", {"C.UTF-8:en", "", "", "C.UTF-8"}, "en"},
    {"", {"", "", "", "en_GB.UTF-8"}, "en_GB.UTF-8"},
    {"", {"", "", "", "de_DE.UTF-8"}, "de_DE.UTF-8"},
    {"", {"", "", "", "ja_JP.UTF-8"}, ""},
    {"", {"", "", "", "ja"}, ""},
    {"", {"en", "", "", "ja_JP.UTF-8"}, "en"},
    {"", {"ja:en", "", "", "en_US.UTF-8"}, ""},  // Japanese first: the texts as written
    {"", {"fr:en", "", "", "fr_FR.UTF-8"}, "fr:en"},
    {"", {"en_GB:ja:en", "", "", "en_GB.UTF-8"}, "en_GB"},
    {"", {"::en::", "", "", "en_US.UTF-8"}, "en"},
    {"", {"", "ja_JP.UTF-8", "", "en_US.UTF-8"}, ""},             // LC_ALL over LANG
    {"", {"", "", "en_AU.UTF-8", "ja_JP.UTF-8"}, "en_AU.UTF-8"},  // LC_MESSAGES over LANG
    {"", {"", "C", "en_AU.UTF-8", "en_AU.UTF-8"}, ""},            // LC_ALL over LC_MESSAGES
    {"en", {"", "", "", "ja_JP.UTF-8"}, "en"},
    {"en", {"", "", "", "C"}, "en"},  // --lang over everything
    {"ja", {"en", "", "", "en_US.UTF-8"}, ""},
};

TEST(LanguageTest, TheLanguagesAskedForAreThoseGettextWouldRead) {
  for (const LanguageCase& c : kLanguageCases) {
    SCOPED_TRACE(std::string("--lang '") + c.option + "' LANGUAGE '" + c.settings.language + "' LC_ALL '" +
                 c.settings.lc_all + "' LC_MESSAGES '" + c.settings.lc_messages + "' LANG '" + c.settings.lang + "'");
    EXPECT_EQ(LanguagesAsked(c.option, c.settings), c.languages);
  }
}

TEST(LanguageTest, CataloguesAreLookedForBesideTheProgramBesideTheDataAndInThePrefix) {
  const std::vector<std::string> places = sdl_backend::CatalogueFolders("/opt/games/share/volukira", "/opt/games/bin");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], "/opt/games/bin/locale");
  EXPECT_EQ(places[1], "/opt/games/share/locale");
  EXPECT_EQ(places[2], VOLUKIRA_INSTALL_LOCALE_DIR);

  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("volukira catalogues " + std::to_string(getpid()));
  std::filesystem::create_directories(root / "empty" / "en" / "LC_MESSAGES");
  std::filesystem::create_directories(root / "held" / "en" / "LC_MESSAGES");
  std::ofstream(root / "held" / "en" / "LC_MESSAGES" / "volukira.mo") << "x";
  EXPECT_FALSE(sdl_backend::HoldsCatalogues((root / "empty").string()));
  EXPECT_FALSE(sdl_backend::HoldsCatalogues((root / "missing").string()));
  EXPECT_TRUE(sdl_backend::HoldsCatalogues((root / "held").string()));
  std::filesystem::remove_all(root);
}

// The game started with these words and environment, its catalogues where the build puts them.
class CatalogueTest : public BackendTest {
 protected:
  void BeforeStart() override { sdl_backend::SetCatalogueFolders({"/nonexistent", CATALOGUE_DIR}); }
};

class EnglishTest : public CatalogueTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--lang", "en"}; }
};

// Each Japanese text of the game where it draws it: position, size and style.
struct GameText {
  const char* text;
  int x, y, size, style;
};

const GameText kGameTexts[] = {
    {"操作説明", 240, 200, 16, 0},
    {"方向キー　←→で移動", 240, 230, 16, 0},
    {"SPACEキーでジャンプ", 240, 260, 16, 0},
    {"押しっぱなしで滑空", 240, 290, 16, 0},
    {"あなたは", 240, 350, 16, 3},
    {"の魂を天国へ導きました\n", 200, 410, 16, 3},
    {"RETURNキーでもう一度", 200, 440, 16, 3},
    {"あと少し！", 525, 610, 16, 3},
};

TEST_F(EnglishTest, EveryTextOfTheGameIsTranslatedAndFitsTheSpaceOfTheJapanese) {
  for (const GameText& t : kGameTexts) {
    SCOPED_TRACE(t.text);
    const std::string english = sdl_backend::Translated(t.text);
    EXPECT_NE(english, t.text);
    EXPECT_FALSE(english.empty());
    EXPECT_EQ(english.back() == '\n', std::string(t.text).back() == '\n') << "the same lines";
    SetTextSize(t.size);
    SetTextStyle(t.style);
    EXPECT_EQ(sdl_backend::MissingGlyphs(english.c_str()), 0);
    const int room = sdl_backend::TextWidth(t.text);
    EXPECT_LE(sdl_backend::TextWidth(english.c_str()), room) << english;
    // As the game draws it: the ink stays within the Japanese text's line (and the outline's
    // one pixel around it).
    ClearDrawTarget();
    DrawTextAt(t.x, t.y, t.text, MakeColor(255, 255, 255), MakeColor(0, 0, 0));
    const Pixels::Box ink = Pixels().InkBounds(kGrey);
    EXPECT_GE(ink.left, t.x - 1);
    EXPECT_LE(ink.right, t.x + room + 1);
    EXPECT_GE(ink.top, t.y - 1);
    EXPECT_LE(ink.bottom, t.y + t.size + 2);
    EXPECT_GT(ink.right - ink.left, room / 2) << "English drawn, not nothing";
  }
  SetTextStyle(0);
  EXPECT_STREQ(sdl_backend::Translated("PLEASE PUSH RETURN KEY"), "PLEASE PUSH RETURN KEY") << "English already";
  EXPECT_STREQ(sdl_backend::Translated("4096"), "4096");
  EXPECT_STREQ(sdl_backend::Translated(""), "");
}

// The formatted text is looked up as the text it makes.
TEST_F(EnglishTest, FormattedTextsAreLookedUpAsTheTextTheyMake) {
  SetTextStyle(3);
  DrawTextFormatted(525, 610, MakeColor(255, 0, 0), "あと少し！");
  const Pixels formatted;
  ClearDrawTarget();
  DrawTextAt(525, 610, "So close!", MakeColor(255, 0, 0), 0);
  EXPECT_TRUE(Pixels() == formatted);
}

// A recorded session notes the game's own text, whatever language it is shown in.
TEST_F(EnglishTest, TheReplayDigestNotesTheGamesOwnText) {
  sdl_backend::CallDigest noted;
  sdl_backend::noted_calls = &noted;
  DrawTextAt(240, 200, "操作説明", 0, 0);
  DrawTextFormatted(525, 610, 0xFF0000, "あと少し！");
  sdl_backend::noted_calls = nullptr;
  sdl_backend::CallDigest expected;
  sdl_backend::noted_calls = &expected;
  sdl_backend::NoteCall(sdl_backend::Call::kDrawTextAt, 240, 200, "操作説明", 0u, 0u);
  sdl_backend::NoteCall(sdl_backend::Call::kDrawTextFormatted, 525, 610, 0xFF0000u, "あと少し！");
  sdl_backend::noted_calls = nullptr;
  EXPECT_EQ(noted.value(), expected.value());
}

// The locale variables set for one test, and put back after it.
class EnvironmentTest : public CatalogueTest {
 protected:
  virtual std::vector<std::pair<const char*, const char*>> Environment() const = 0;
  void BeforeStart() override {
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
      const char* value = std::getenv(name);
      saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
      unsetenv(name);
    }
    for (const auto& [name, value] : Environment()) setenv(name, value, 1);
    CatalogueTest::BeforeStart();
  }
  void TearDown() override {
    CatalogueTest::TearDown();
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// LANG=en_GB.UTF-8 shows English even where that locale is not installed (this machine may
// have only C.UTF-8).
class BritishTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override { return {{"LANG", "en_GB.UTF-8"}}; }
};

TEST_F(BritishTest, LangChoosesEnglishWhetherOrNotItsLocaleIsInstalled) {
  EXPECT_STREQ(sdl_backend::Translated("操作説明"), "Controls");
  EXPECT_STREQ(sdl_backend::Translated("あと少し！"), "So close!");
}

class JapaneseFirstTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override {
    return {{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}};
  }
};

TEST_F(JapaneseFirstTest, AJapaneseLocaleShowsTheTextsAsWritten) {
  EXPECT_STREQ(sdl_backend::Translated("操作説明"), "操作説明");
}

class GermanTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override { return {{"LANG", "de_DE.UTF-8"}}; }
};

TEST_F(GermanTest, AnUntranslatedLocaleShowsTheTextsAsWritten) {
  EXPECT_STREQ(sdl_backend::Translated("操作説明"), "操作説明");
}

class LangOptionOverEnvironmentTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override {
    return {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
  }
  std::vector<std::string> CommandLine() const override { return {"--lang", "ja"}; }
};

TEST_F(LangOptionOverEnvironmentTest, LangJaShowsTheTextsAsWritten) {
  EXPECT_STREQ(sdl_backend::Translated("操作説明"), "操作説明");
}

}  // namespace
}  // namespace backend_test
