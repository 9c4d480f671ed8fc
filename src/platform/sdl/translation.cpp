#include "platform/sdl/translation.h"

#include <libintl.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/sdl/diagnostics.h"

namespace sdl_backend {
namespace {

constexpr char kDomain[] = "volukira";
constexpr char kGameLanguage[] = "ja";

std::vector<std::string> catalogue_folders;
bool translating = false;

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The language of a locale's name: "ja" of "ja", "ja_JP", "ja_JP.UTF-8", "ja@x".
std::string LanguageOf(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@")); }

}  // namespace

LocaleSettings LocaleSettings::FromEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG")};
}

std::string LanguagesAsked(const std::string& option, const LocaleSettings& settings) {
  if (!option.empty()) return option == kGameLanguage ? "" : option;
  const std::string& locale = !settings.lc_all.empty()        ? settings.lc_all
                              : !settings.lc_messages.empty() ? settings.lc_messages
                                                              : settings.lang;
  if (locale.empty() || locale == "C" || locale == "POSIX") return "";
  const std::string& asked = settings.language.empty() ? locale : settings.language;
  std::string languages;
  std::size_t start = 0;
  while (start <= asked.size()) {
    const std::size_t end = std::min(asked.find(':', start), asked.size());
    const std::string entry = asked.substr(start, end - start);
    const std::string language = LanguageOf(entry);
    if (language == kGameLanguage) break;
    // C.UTF-8 and the like name no language at all.
    if (!entry.empty() && language != "C" && language != "POSIX") {
      languages += (languages.empty() ? "" : ":") + entry;
    }
    start = end + 1;
  }
  return languages;
}

std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string& executable_folder) {
  const std::filesystem::path data(data_folder);
  return {
      (std::filesystem::path(executable_folder) / "locale").string(),
      (data / ".." / "locale").lexically_normal().string(),
      VOLUKIRA_INSTALL_LOCALE_DIR,
  };
}

bool HoldsCatalogues(const std::string& folder) {
  std::error_code error;
  for (const auto& language : std::filesystem::directory_iterator(folder, error)) {
    if (std::filesystem::is_regular_file(language.path() / "LC_MESSAGES" / "volukira.mo", error)) return true;
  }
  return false;
}

void SetCatalogueFolders(const std::vector<std::string>& folders) { catalogue_folders = folders; }

void StartTranslation(const std::string& option) {
  translating = false;
  const std::string languages = LanguagesAsked(option, LocaleSettings::FromEnvironment());
  if (languages.empty()) {
    Inform("the game's texts are shown as written, in Japanese");
    return;
  }
  std::string folder;
  for (const std::string& place : catalogue_folders) {
    if (HoldsCatalogues(place)) {
      folder = place;
      break;
    }
  }
  if (folder.empty()) {
    std::string tried;
    for (const std::string& place : catalogue_folders) tried += (tried.empty() ? "" : ", ") + place;
    Diagnose("no catalogues of the game's texts in %s: they are shown in Japanese", tried.c_str());
    return;
  }
  // gettext reads the catalogues of the languages in LANGUAGE only where the locale of
  // messages is not C, and the player's own locale may not be installed: C.UTF-8, which glibc
  // always has, is the locale of messages, and LANGUAGE names the languages.
  if (!std::setlocale(LC_MESSAGES, "C.UTF-8")) {
    Diagnose("no C.UTF-8 locale: the game's texts are shown in Japanese");
    return;
  }
  setenv("LANGUAGE", languages.c_str(), 1);
  textdomain(textdomain(nullptr));  // the same domain set again: gettext's sign that LANGUAGE changed
  bindtextdomain(kDomain, folder.c_str());
  bind_textdomain_codeset(kDomain, "UTF-8");
  translating = true;
  Inform("the game's texts in %s, from the catalogues in %s", languages.c_str(), folder.c_str());
}

// (An empty text would fetch the catalogue's header.)
const char* Translated(const char* text) { return translating && *text ? dgettext(kDomain, text) : text; }

}  // namespace sdl_backend
