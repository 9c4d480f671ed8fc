#pragma once
// The game's texts in the player's language, through gettext: the game keeps writing its own
// Japanese texts, and each is looked up in the catalogue of the player's language (the
// "volukira" domain, keyed by the Japanese text) before it is drawn. A Japanese or
// untranslated locale shows the texts as written.
#include <string>
#include <vector>

namespace sdl_backend {

// The locale variables that choose the language of messages, as the environment has them.
struct LocaleSettings {
  std::string language;     // LANGUAGE: a list of languages in order of preference, a:b:c
  std::string lc_all;       // LC_ALL
  std::string lc_messages;  // LC_MESSAGES
  std::string lang;         // LANG
  static LocaleSettings FromEnvironment();
};

// The languages to look the texts up in, in gettext's LANGUAGE form, as gettext itself would
// choose them: --lang first (ja or en), else LANGUAGE, else the locale of messages (LC_ALL,
// LC_MESSAGES, LANG, the first that is set). The C (POSIX) locale shows texts as written and
// ignores LANGUAGE, as gettext does; C.UTF-8 names no language. Japanese is the texts' own
// language: the list ends where it comes. Empty: the texts are shown as written.
std::string LanguagesAsked(const std::string& option, const LocaleSettings& settings);

// Where the catalogues are looked for, in order: beside the program in locale/ (a build
// folder), the locale folder beside the data folder (an install: share/volukira and
// share/locale, also moved elsewhere as a whole), and the install prefix's.
std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string& executable_folder);

// Whether the folder holds a catalogue of the game's texts: <language>/LC_MESSAGES/volukira.mo.
bool HoldsCatalogues(const std::string& folder);

// The places the next start looks in.
void SetCatalogueFolders(const std::vector<std::string>& folders);

// Chooses the languages (--lang given as `option`, else from the environment) and the first
// place holding catalogues, and makes gettext read them whatever locales the system has.
void StartTranslation(const std::string& option);

// The text in the player's language; the text itself when it has no translation.
const char* Translated(const char* text);

}  // namespace sdl_backend
