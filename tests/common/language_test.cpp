// Which catalogue the player's language chooses: --lang, else the locale as gettext reads it
// (LANGUAGE where the locale is not C, LC_ALL, LC_MESSAGES, LANG), the first language asked
// for that has a catalogue; none: English, unless Japanese came first, the texts' own language.
#include "platform/common/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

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
  EXPECT_EQ(ChooseLanguage("", {"", "", "", "", "de_DE"}, kAvailable).why, "no catalogue for the system's language de_DE: English");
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
