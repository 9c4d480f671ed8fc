#pragma once
// The language of the game's texts. The game keeps writing its own Japanese texts; each is
// looked up in the catalogue of the player's language before it is drawn. The player chooses
// with --lang, else the locale does (LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as for any program),
// else the language of the system's user interface (Windows, the browser).
// A locale whose language has no catalogue shows English, the language most players read
// after their own; a Japanese locale shows the texts as written.
#include <string>
#include <vector>

namespace platform {

// The locale variables that choose the language of messages, as the environment has them.
struct LocaleSettings {
  std::string language;     // LANGUAGE: a list of languages in order of preference, a:b:c
  std::string lc_all;       // LC_ALL
  std::string lc_messages;  // LC_MESSAGES
  std::string lang;         // LANG
  std::string system;       // the system's user interface, where no variable is set (ja_JP)
  static LocaleSettings FromEnvironment();
};

// Whether `tag` can name a language: two or three letters, then optionally a territory or
// script, a codeset and a modifier (ja, pt_BR, sr@latin, de_DE.UTF-8).
bool IsLanguageTag(const std::string& tag);

struct LanguageChoice {
  std::string catalogue;       // the language of the catalogue used; empty: the texts as written
  std::string why;             // for --verbose
  bool asked_missing = false;  // --lang named a language without a catalogue
};

// The catalogue to use among `available` (the languages with a catalogue), for --lang given as
// `option` (empty: none) or else the locale settings.
LanguageChoice ChooseLanguage(const std::string& option, const LocaleSettings& settings,
                              const std::vector<std::string>& available);

// The languages that have a catalogue of the game's texts in the folder:
// <language>/LC_MESSAGES/volukira.mo, sorted.
std::vector<std::string> CataloguesIn(const std::string& folder);
bool HoldsCatalogues(const std::string& folder);

// The places the next start looks in for catalogues (the first holding any is used).
void SetCatalogueFolders(const std::vector<std::string>& folders);

// Chooses the language (--lang given as `option`, else from the environment) and opens its
// catalogue, saying with --verbose which one and why.
void StartTranslation(const std::string& option);

// The languages the player can choose among: Japanese (the texts as written) and every one with a
// catalogue in the first place that holds any, sorted.
std::vector<std::string> LanguagesToChoose();

// The text in the player's language; the text itself when it has no translation.
const char* Translated(const char* text);
// The form of its translation for the count n (1 soul, 2 souls), by the catalogue's plural
// rule; the text itself when it has no translation.
const char* TranslatedPlural(const char* text, unsigned long n);

// A translated text with its one blank filled: the first "%d" or "%s" in `text` is replaced by
// `value`, and every other character, a lone "%" included, stands as itself. A translation is
// never used as a format: a player's catalogue can only change words.
std::string WithValue(const char* text, const std::string& value);

}  // namespace platform
