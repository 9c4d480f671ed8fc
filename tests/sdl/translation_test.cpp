// The player's language as the game shows it: where catalogues are found; the English catalogue
// in the game's face, every text of the game translated, each fitting the place and space of the
// Japanese text; the locale's choice through the real catalogues, English where it has none; and
// a catalogue of a third language, made by the test.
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
#include "platform/common/language.h"
#include "platform/common/session.h"
#include "platform/os/places.h"

namespace backend_test {
namespace {

// The game started with these words and environment, its catalogues where the build puts them.
class CatalogueTest : public BackendTest {
 protected:
  void BeforeStart() override { platform::SetCatalogueFolders({"/nonexistent", CATALOGUE_DIR}); }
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
    const std::string english = platform::Translated(t.text);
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
  EXPECT_STREQ(platform::Translated("PLEASE PUSH RETURN KEY"), "PLEASE PUSH RETURN KEY") << "English already";
  EXPECT_STREQ(platform::Translated("4096"), "4096");
  EXPECT_STREQ(platform::Translated(""), "");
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
  platform::CallDigest noted;
  platform::noted_calls = &noted;
  DrawTextAt(240, 200, "操作説明", 0, 0);
  DrawTextFormatted(525, 610, 0xFF0000, "あと少し！");
  platform::noted_calls = nullptr;
  platform::CallDigest expected;
  platform::noted_calls = &expected;
  platform::NoteCall(platform::Call::kDrawTextAt, 240, 200, "操作説明", 0u, 0u);
  platform::NoteCall(platform::Call::kDrawTextFormatted, 525, 610, 0xFF0000u, "あと少し！");
  platform::noted_calls = nullptr;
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
  EXPECT_STREQ(platform::Translated("操作説明"), "Controls");
  EXPECT_STREQ(platform::Translated("あと少し！"), "So close!");
}

class JapaneseFirstTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override {
    return {{"LANGUAGE", "ja:en"}, {"LANG", "en_US.UTF-8"}};
  }
};

TEST_F(JapaneseFirstTest, AJapaneseLocaleShowsTheTextsAsWritten) {
  EXPECT_STREQ(platform::Translated("操作説明"), "操作説明");
}

// A locale whose language has no catalogue shows English, the language its player most likely
// reads after their own.
class GermanTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override { return {{"LANG", "de_DE.UTF-8"}}; }
};

TEST_F(GermanTest, ALocaleWithoutACatalogueShowsEnglish) { EXPECT_STREQ(platform::Translated("操作説明"), "Controls"); }

class CLocaleTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override {
    return {{"LANGUAGE", "ja"}, {"LC_ALL", "C"}};
  }
};

TEST_F(CLocaleTest, TheCLocaleShowsEnglish) { EXPECT_STREQ(platform::Translated("操作説明"), "Controls"); }

class LangOptionOverEnvironmentTest : public EnvironmentTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override {
    return {{"LANGUAGE", "en"}, {"LANG", "en_US.UTF-8"}};
  }
  std::vector<std::string> CommandLine() const override { return {"--lang", "ja"}; }
};

TEST_F(LangOptionOverEnvironmentTest, LangJaShowsTheTextsAsWritten) {
  EXPECT_STREQ(platform::Translated("操作説明"), "操作説明");
}

// A third language, as a translator adds one: a catalogue compiled from a .po file beside the
// English one. The game offers it to --lang and to a locale of that language.
class ThirdLanguageTest : public EnvironmentTest {
 protected:
  static inline const std::filesystem::path folder_ =
      std::filesystem::temp_directory_path() / ("volukira third language " + std::to_string(getpid()));
  std::vector<std::pair<const char*, const char*>> Environment() const override { return {{"LANG", "eo.UTF-8"}}; }
  void BeforeStart() override {
    EnvironmentTest::BeforeStart();
    const std::filesystem::path esperanto = folder_ / "eo" / "LC_MESSAGES";
    std::filesystem::create_directories(esperanto);
    std::filesystem::create_directories(folder_ / "en" / "LC_MESSAGES");
    std::filesystem::copy_file(std::filesystem::path(CATALOGUE_DIR) / "en" / "LC_MESSAGES" / "volukira.mo",
                               folder_ / "en" / "LC_MESSAGES" / "volukira.mo",
                               std::filesystem::copy_options::overwrite_existing);
    std::ofstream(folder_ / "eo.po") << "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n"
                                     << "msgid \"操作説明\"\nmsgstr \"Regiloj\"\n";
    const std::string compile =
        "msgfmt -o '" + (esperanto / "volukira.mo").string() + "' '" + (folder_ / "eo.po").string() + "'";
    ASSERT_EQ(std::system(compile.c_str()), 0) << compile;
    platform::SetCatalogueFolders({folder_.string()});
  }
  void TearDown() override {
    EnvironmentTest::TearDown();
    std::filesystem::remove_all(folder_);
  }
};

TEST_F(ThirdLanguageTest, ALocaleOfThatLanguageShowsItsTexts) {
  EXPECT_STREQ(platform::Translated("操作説明"), "Regiloj");
  EXPECT_STREQ(platform::Translated("あと少し！"), "あと少し！") << "untranslated in it: as written";
}

class ThirdLanguageOptionTest : public ThirdLanguageTest {
  std::vector<std::pair<const char*, const char*>> Environment() const override { return {{"LANG", "en_US.UTF-8"}}; }
  std::vector<std::string> CommandLine() const override { return {"--lang", "eo"}; }
};

TEST_F(ThirdLanguageOptionTest, LangNamesIt) { EXPECT_STREQ(platform::Translated("操作説明"), "Regiloj"); }

}  // namespace
}  // namespace backend_test
