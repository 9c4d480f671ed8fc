// Which catalogue the player's language chooses: --lang, else the locale as gettext reads it
// (LANGUAGE where the locale is not C, LC_ALL, LC_MESSAGES, LANG), the first language asked
// for that has a catalogue; none: English, unless Japanese came first, the texts' own language.
#include "platform/common/language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/base/diagnostics.h"

namespace {

namespace fs = std::filesystem;

// A compiled catalogue of these texts, as msgfmt writes one (little-endian, originals sorted).
std::vector<std::uint8_t> CompiledCatalogue(const std::map<std::string, std::string>& texts) {
  std::vector<std::uint8_t> bytes;
  const auto put = [&](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  const auto count = static_cast<std::uint32_t>(texts.size());
  const std::uint32_t originals = 28;
  const std::uint32_t translations = originals + 8 * count;
  std::uint32_t at = translations + 8 * count;
  for (const std::uint32_t value : {0x950412DEu, 0u, count, originals, translations, 0u, 0u}) put(value);
  std::string strings;
  for (const bool translated : {false, true}) {
    for (const auto& [original, translation] : texts) {
      const std::string& text = translated ? translation : original;
      put(static_cast<std::uint32_t>(text.size()));
      put(at + static_cast<std::uint32_t>(strings.size()));
      strings += text;
      strings += '\0';
    }
  }
  bytes.insert(bytes.end(), strings.begin(), strings.end());
  return bytes;
}

std::vector<std::uint8_t> BuiltEnglish() {
  std::ifstream in(CATALOGUE_DIR "/en/LC_MESSAGES/volukira.mo", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// A folder of catalogues of the test's own, as the game finds them.
class CatalogueFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() /
              ("volukira catalogues " + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(folder_);
    platform::SetCatalogueFolders({folder_.string()});
  }
  void TearDown() override {
    fs::remove_all(folder_);
    platform::SetCatalogueFolders({});
    platform::StartTranslation("ja");
  }
  fs::path Put(const std::string& language, const std::vector<std::uint8_t>& bytes) {
    const fs::path file = folder_ / language / "LC_MESSAGES" / "volukira.mo";
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  fs::path folder_;
};

// A player's catalogue with a stray "%" in a text the platform fills in: the "%" shows as itself,
// the blank takes the number, and nothing else of the translation is read as a format.
TEST_F(CatalogueFolderTest, AStrayPercentInATranslationShowsAsItself) {
  Put("en", BuiltEnglish());
  Put("fr", CompiledCatalogue({{"ベスト %d", "100% MEILLEUR %d %s %n"}, {"新記録 %d", "%%%"}}));
  platform::StartTranslation("fr");
  EXPECT_EQ(platform::WithValue(platform::Translated("ベスト %d"), "42"), "100% MEILLEUR 42 %s %n");
  EXPECT_EQ(platform::WithValue(platform::Translated("新記録 %d"), "7"), "%%%");
  EXPECT_EQ(platform::WithValue("%s はファイルではありません", "best.toml"), "best.toml はファイルではありません");
  EXPECT_EQ(platform::WithValue("%", "1"), "%");
}

// A damaged catalogue in the player's language (a text said to lie past the end of the file) is
// said in one line and English is shown; never a read past its end.
TEST_F(CatalogueFolderTest, ADamagedCatalogueGivesOneLineAndEnglish) {
  Put("en", BuiltEnglish());
  std::vector<std::uint8_t> broken = CompiledCatalogue({{"操作説明", "Commandes"}, {"音なし", "Muet"}});
  // The offset of the second translation: far past the end of the file.
  const std::size_t offset_of_second_translation = 28 + 8 * 2 + 8 * 1 + 4;
  for (int i = 0; i < 4; ++i)
    broken[offset_of_second_translation + i] = static_cast<std::uint8_t>(0x7FFFFFF0u >> (8 * i));
  const fs::path file = Put("fr", broken);
  testing::internal::CaptureStderr();
  platform::StartTranslation("fr");
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "volukira: cannot use the catalogue " + file.string() +
                      ": a text reaches past its end; English is shown\n");
  EXPECT_STREQ(platform::Translated("操作説明"), "Controls");
}

using platform::ChooseLanguage;
using platform::LocaleSettings;

const std::vector<std::string> kAvailable = {"en", "fr", "pt_BR", "sr@latin", ""};

struct ChoiceCase {
  const char* option;
  LocaleSettings settings;  // LANGUAGE, LC_ALL, LC_MESSAGES, LANG, the system's language
  const char* catalogue;    // "": the texts as written
};

const ChoiceCase kChoiceCases[] = {
    {"", {"", "", "", "", ""}, "en"},   // nothing set: English
    {"", {"", "", "", "C", ""}, "en"},  // the C locale names no language
    {"", {"", "", "", "C.UTF-8", ""}, "en"},
    {"", {"fr", "", "", "C", ""}, "en"},  // gettext ignores LANGUAGE in the C locale
    {"", {"fr", "", "", "POSIX", ""}, "en"},
    {"", {"fr", "", "", "C.UTF-8", ""}, "fr"},
    {"", {"", "", "", "fr_FR.UTF-8", ""}, "fr"},  // territory and codeset fall away
    {"", {"", "", "", "fr_CA", ""}, "fr"},
    {"", {"", "", "", "de_DE.UTF-8", ""}, "en"},       // no German catalogue: English
    {"", {"de:fr", "", "", "de_DE.UTF-8", ""}, "fr"},  // the first asked for that has one
    {"", {"de:nl", "", "", "de_DE.UTF-8", ""}, "en"},
    {"", {"", "", "", "pt_BR.UTF-8", ""}, "pt_BR"},
    {"", {"", "", "", "pt_PT.UTF-8", ""}, "en"},  // pt_BR serves Brazil only, and there is no pt
    {"", {"", "", "", "sr_RS.UTF-8@latin", ""}, "en"},
    {"", {"", "", "", "sr@latin", ""}, "sr@latin"},
    {"", {"", "", "", "ja_JP.UTF-8", ""}, ""},  // Japanese: the texts as written
    {"", {"", "", "", "ja", ""}, ""},
    {"", {"fr", "", "", "ja_JP.UTF-8", ""}, "fr"},
    {"", {"ja:fr", "", "", "fr_FR.UTF-8", ""}, ""},     // Japanese first
    {"", {"de:ja:fr", "", "", "de_DE.UTF-8", ""}, ""},  // Japanese before any with a catalogue
    {"", {"::fr::", "", "", "en_US.UTF-8", ""}, "fr"},
    {"", {"", "ja_JP.UTF-8", "", "fr_FR.UTF-8", ""}, ""},     // LC_ALL over LANG
    {"", {"", "", "fr_FR.UTF-8", "ja_JP.UTF-8", ""}, "fr"},   // LC_MESSAGES over LANG
    {"", {"", "C", "fr_FR.UTF-8", "fr_FR.UTF-8", ""}, "en"},  // LC_ALL over LC_MESSAGES
    {"fr", {"", "", "", "ja_JP.UTF-8", ""}, "fr"},            // --lang over everything
    {"fr", {"", "", "", "C", ""}, "fr"},
    {"ja", {"fr", "", "", "fr_FR.UTF-8", ""}, ""},
    {"de", {"fr", "", "", "fr_FR.UTF-8", ""}, "en"},  // asked for, but none: English
    {"pt_BR", {"", "", "", "", ""}, "pt_BR"},
    // Where no variable is set, the language of the system's user interface (Windows, the browser).
    {"", {"", "", "", "", "ja_JP"}, ""},
    {"", {"", "", "", "", "fr_CA"}, "fr"},
    {"", {"", "", "", "", "de_DE"}, "en"},
    {"", {"", "", "", "fr_FR.UTF-8", "ja_JP"}, "fr"},  // a variable set is the player's choice
    {"", {"", "", "", "C", "ja_JP"}, "en"},            // C too
    {"pt_BR", {"", "", "", "", "ja_JP"}, "pt_BR"},
};

TEST(LanguageChoiceTest, TheFirstLanguageAskedForWithACatalogueElseEnglishUnlessJapanese) {
  for (const ChoiceCase& c : kChoiceCases) {
    SCOPED_TRACE(std::string("--lang '") + c.option + "' LANGUAGE '" + c.settings.language + "' LC_ALL '" +
                 c.settings.lc_all + "' LC_MESSAGES '" + c.settings.lc_messages + "' LANG '" + c.settings.lang +
                 "' system '" + c.settings.system + "'");
    const platform::LanguageChoice choice = ChooseLanguage(c.option, c.settings, kAvailable);
    EXPECT_EQ(choice.catalogue, c.catalogue) << choice.why;
    EXPECT_FALSE(choice.why.empty());
  }
}

TEST(LanguageChoiceTest, TheReasonNamesTheVariableThatChose) {
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "", "de_DE"}, kAvailable).why,
            "no catalogue for the system's language de_DE: English");
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "de_DE.UTF-8", ""}, kAvailable).why,
            "no catalogue for LANG=de_DE.UTF-8: English");
  EXPECT_EQ(ChooseLanguage("", {"de:fr", "", "", "de_DE.UTF-8", ""}, kAvailable).why, "LANGUAGE=de:fr");
  EXPECT_EQ(ChooseLanguage("", {"", "", "fr_FR", "en_US", ""}, kAvailable).why, "LC_MESSAGES=fr_FR");
  EXPECT_EQ(ChooseLanguage("fr", {}, kAvailable).why, "--lang fr");
  EXPECT_FALSE(ChooseLanguage("fr", {}, kAvailable).asked_missing);
  EXPECT_TRUE(ChooseLanguage("de", {}, kAvailable).asked_missing);
}

TEST(LanguageChoiceTest, WithoutAnEnglishCatalogueTheTextsStayAsWritten) {
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "de_DE.UTF-8", ""}, {"fr"}).catalogue, "");
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "fr_FR.UTF-8", ""}, {"fr"}).catalogue, "fr");
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "fr_FR.UTF-8", ""}, {}).catalogue, "");
}

TEST(LanguageChoiceTest, LanguageTagsAreTwoOrThreeLettersWithTheirParts) {
  for (const char* good : {"ja", "en", "fil", "pt_BR", "sr@latin", "de_DE.UTF-8", "zh_Hant"}) {
    EXPECT_TRUE(platform::IsLanguageTag(good)) << good;
  }
  for (const char* bad : {"", "e", "english", "EN", "en/../../x", "en GB", "_en", "1a", "ja;rm"}) {
    EXPECT_FALSE(platform::IsLanguageTag(bad)) << bad;
  }
}

}  // namespace
