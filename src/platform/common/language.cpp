/*
 * Picks a language from --lang or the locale, opens its catalogue and answers lookups from it.
 * StartTranslation takes the first of catalogue_folders that holds catalogues, lets ChooseLanguage
 * pick among them and loads the pick into the one shared catalogue. Lookups depend on
 * `translating`: while it is false they hand back the pointer they were given. SetCatalogueFolders
 * has to come before StartTranslation, which may run again to change the language. Each load
 * replaces the catalogue's bytes, so a pointer got from Translated must not be kept across a
 * restart.
 */
#include "platform/common/language.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/common/data_folder.h"
#include "platform/common/mo_catalogue.h"
#include "platform/common/player_files.h"
#include "platform/os/files.h"
#include "platform/os/user_language.h"

namespace platform {
namespace {

constexpr char kGameLanguage[] = "ja";  // the language the game's texts are written in
constexpr char kFallback[] = "en";

std::vector<std::string> catalogue_folders;
// The catalogue of the player's language, read whole at start: a lookup allocates nothing, so
// that texts drawn in every frame of play (the HUD's numbers) cost no allocation.
MoCatalogue catalogue;
// Also false when Japanese is chosen or a load failed; the catalogue may then hold stale or
// refused bytes, which the lookups below do not touch.
bool translating = false;

// Reads <folder>/<language>/LC_MESSAGES/volukira.mo; false, with one line said, when it cannot
// be used.
bool OpenCatalogue(const std::string& folder, const std::string& language) {
  const std::string path = (PathOf(folder) / language / "LC_MESSAGES" / "volukira.mo").u8string();
  std::vector<std::uint8_t> bytes;
  const std::string then = language == kFallback ? "the game's texts are shown in Japanese" : "English is shown";
  const char* const fallback = then.c_str();
  if (!ReadPlayersFile(path, kMostCatalogueBytes, "the catalogue", fallback, bytes)) {
    std::error_code absent;
    if (!std::filesystem::exists(PathOf(path), absent))
      Diagnose("cannot use the catalogue %s: it is not there; %s", path.c_str(), fallback);
    return false;
  }
  std::string error;
  if (catalogue.Load(std::move(bytes), error)) return true;
  ComplainAboutContents(path, {"cannot use the catalogue " + path + ": " + error}, fallback);
  return false;
}

std::string Variable(const char* name) {
  // getenv gives null for an unset variable, from which no string may be made. Unset and empty
  // thus look alike, and ChooseLanguage passes over both.
  const char* value = std::getenv(name);
  return value ? value : "";
}

// The language of a locale's name: "ja" of "ja", "ja_JP", "ja_JP.UTF-8", "ja@x".
std::string LanguageOf(const std::string& locale) { return locale.substr(0, locale.find_first_of("_.@")); }

// The catalogues that could serve a locale's name, most particular first, as gettext tries
// them: "pt_BR.UTF-8" is served by pt_BR, then pt; "sr@latin" by sr@latin, then sr.
std::vector<std::string> CandidatesOf(const std::string& entry) {
  const std::size_t codeset = entry.find('.');
  const std::size_t modifier = entry.find('@');
  // npos is the largest size_t, so min finds whichever mark comes first, or keeps the whole entry
  // when there is neither.
  std::string bare = entry.substr(0, std::min(codeset, modifier));
  std::vector<std::string> candidates;
  // The codeset is dropped but the modifier kept: "sr_RS.UTF-8@latin" gives sr_RS@latin, then
  // sr_RS, then sr.
  if (modifier != std::string::npos) candidates.push_back(bare + entry.substr(modifier));
  candidates.push_back(bare);
  const std::string language = LanguageOf(entry);
  if (language != bare) candidates.push_back(language);
  return candidates;
}

// Comparing only the language part makes "C.UTF-8" count as C too.
bool NamesNoLanguage(const std::string& entry) {
  const std::string language = LanguageOf(entry);
  return entry.empty() || language == "C" || language == "POSIX";
}

}  // namespace

LocaleSettings LocaleSettings::FromEnvironment() {
  return {Variable("LANGUAGE"), Variable("LC_ALL"), Variable("LC_MESSAGES"), Variable("LANG"), UserInterfaceLanguage()};
}

// Counts the leading small letters, then checks the rest against a fixed set of characters, which
// has no slash. A hyphen may come later but not right after the letters: "pt-BR" is refused,
// "pt_BR" accepted.
bool IsLanguageTag(const std::string& tag) {
  std::size_t letters = 0;
  while (letters < tag.size() && std::islower(static_cast<unsigned char>(tag[letters]))) ++letters;
  if (letters < 2 || letters > 3) return false;
  for (std::size_t i = letters; i < tag.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(tag[i]);
    if (!std::isalnum(c) && c != '_' && c != '.' && c != '@' && c != '-') return false;
  }
  return letters == tag.size() || tag[letters] == '_' || tag[letters] == '.' || tag[letters] == '@';
}

// Depends on its arguments alone, so StartTranslation can also call it with a made-up list of
// catalogues. An empty `catalogue` in the result means the Japanese texts as written.
LanguageChoice ChooseLanguage(const std::string& option, const LocaleSettings& settings,
                              const std::vector<std::string>& available) {
  const auto has = [&](const std::string& language) {
    return std::find(available.begin(), available.end(), language) != available.end();
  };
  const auto english = [&](const std::string& why) {
    return has(kFallback) ? LanguageChoice{kFallback, why + ": English"}
                          : LanguageChoice{"", why + ", nor one of English"};
  };
  if (!option.empty()) {
    // Japanese needs no catalogue, so it is settled before `available` is consulted.
    if (LanguageOf(option) == kGameLanguage) return {"", "--lang " + option};
    for (const std::string& candidate : CandidatesOf(option)) {
      if (has(candidate)) return {candidate, "--lang " + option};
    }
    LanguageChoice choice = english("--lang " + option + " has no catalogue");
    choice.asked_missing = true;
    return choice;
  }
  // The locale of messages, and where it comes from.
  std::string source = "LC_ALL";
  std::string joint = "=";  // between the source and what it asks for
  // The first setting that is not empty wins; `source` and `joint` only serve the wording of
  // `why`.
  std::string locale = settings.lc_all;
  if (locale.empty()) {
    source = "LC_MESSAGES";
    locale = settings.lc_messages;
  }
  if (locale.empty()) {
    source = "LANG";
    locale = settings.lang;
  }
  if (locale.empty() && !settings.system.empty()) {
    source = "the system's language";
    joint = " ";
    locale = settings.system;
  }
  if (locale.empty()) return english("no locale set");
  // LANGUAGE lists the languages to try in order, but only where the locale is not C, as gettext has it.
  std::string asked = locale;
  // The comparison is exact, so under a locale of "C.UTF-8" LANGUAGE is still followed.
  if (!settings.language.empty() && locale != "C" && locale != "POSIX") {
    source = "LANGUAGE";
    joint = "=";
    asked = settings.language;
  }
  const std::string named = source + joint + asked;
  std::size_t start = 0;
  // For "fr:ja" the entries are [0,2) and [3,5); the last find gives npos, clamped to the size 5,
  // and start becomes 6, which ends the loop. A trailing colon yields one empty entry, which is
  // skipped.
  while (start <= asked.size()) {
    const std::size_t end = std::min(asked.find(':', start), asked.size());
    const std::string entry = asked.substr(start, end - start);
    start = end + 1;
    if (NamesNoLanguage(entry)) continue;
    // Order matters: "fr:ja" gives French where there is a French catalogue, and otherwise stops
    // here at Japanese.
    if (LanguageOf(entry) == kGameLanguage) return {"", named};
    for (const std::string& candidate : CandidatesOf(entry)) {
      if (has(candidate)) return {candidate, named};
    }
  }
  // Reached as well when no entry names a language, so LANG=C leads to English.
  return english("no catalogue for " + named);
}

std::vector<std::string> CataloguesIn(const std::string& folder) {
  std::vector<std::string> languages;
  std::error_code error;
  // With the error_code form, a folder that is missing or cannot be opened gives an empty list
  // instead of an exception.
  for (const auto& language : std::filesystem::directory_iterator(PathOf(folder), error)) {
    if (std::filesystem::is_regular_file(language.path() / "LC_MESSAGES" / "volukira.mo", error)) {
      languages.push_back(language.path().filename().u8string());
    }
  }
  // Directory iteration has no defined order.
  std::sort(languages.begin(), languages.end());
  return languages;
}

bool HoldsCatalogues(const std::string& folder) { return !CataloguesIn(folder).empty(); }

void SetCatalogueFolders(const std::vector<std::string>& folders) { catalogue_folders = folders; }

void StartTranslation(const std::string& option) {
  // Cleared first, so that every early return below leaves the texts as written, even after an
  // earlier start had a catalogue open.
  translating = false;
  std::string folder;
  std::vector<std::string> available;
  // Folders are not merged: the first one with any catalogue hides those after it, even if they
  // hold the player's language.
  for (const std::string& place : catalogue_folders) {
    available = CataloguesIn(place);
    if (!available.empty()) {
      folder = place;
      break;
    }
  }
  const LocaleSettings settings = LocaleSettings::FromEnvironment();
  const LanguageChoice choice = ChooseLanguage(option, settings, available);
  // Asks what would be chosen if English alone existed. LANG=fr_FR gives "en", so a translation
  // was wanted and its absence is reported; LANG=ja_JP gives an empty choice, and Japanese is no
  // loss.
  if (folder.empty() && !ChooseLanguage(option, settings, {kFallback}).catalogue.empty()) {
    std::string tried;
    for (const std::string& place : catalogue_folders) tried += (tried.empty() ? "" : ", ") + place;
    Diagnose("no catalogues of the game's texts in %s: they are shown in Japanese", tried.c_str());
    return;
  }
  if (choice.asked_missing) Diagnose("no catalogue of the game's texts in %s: %s", option.c_str(), choice.why.c_str());
  if (choice.catalogue.empty()) {
    Inform("the game's texts as written, in Japanese (%s)", choice.why.c_str());
    return;
  }
  translating = OpenCatalogue(folder, choice.catalogue);
  // A catalogue that cannot be used gives way to English, as a language without one does.
  if (!translating && choice.catalogue != kFallback &&
      std::find(available.begin(), available.end(), kFallback) != available.end()) {
    // Loading again replaces whatever the failed attempt left in the catalogue.
    translating = OpenCatalogue(folder, kFallback);
    if (translating) Inform("the game's texts in English, the catalogue %s being unusable", choice.catalogue.c_str());
    return;
  }
  if (translating) {
    Inform("the game's texts from the catalogue %s in %s (%s)", choice.catalogue.c_str(), folder.c_str(),
           choice.why.c_str());
  }
}

std::vector<std::string> LanguagesToChoose() {
  // Japanese is offered even without a catalogue; a "ja" folder is skipped below so that it is not
  // listed twice.
  std::vector<std::string> languages{"ja"};
  for (const std::string& place : catalogue_folders) {
    const std::vector<std::string> available = CataloguesIn(place);
    if (available.empty()) continue;
    for (const std::string& language : available) {
      if (language != "ja") languages.push_back(language);
    }
    // Stops at the same folder StartTranslation would use, so that each language listed can be
    // found by it.
    break;
  }
  std::sort(languages.begin(), languages.end());
  return languages;
}

const char* Translated(const char* text) { return translating ? catalogue.LookUp(text) : text; }

std::string WithValue(const char* text, const std::string& value) {
  std::string filled;
  bool blank_filled = false;
  for (const char* at = text; *at; ++at) {
    // at[1] can be read because at[0] is not the closing zero. "50% of %d" with "7" gives "50% of
    // 7": the first "%" is followed by a space and copied. The inserted value is not scanned
    // again.
    if (!blank_filled && at[0] == '%' && (at[1] == 'd' || at[1] == 's')) {
      filled += value;
      blank_filled = true;
      ++at;
    } else {
      filled += *at;
    }
  }
  return filled;
}

// With no catalogue open the count is ignored and the one form given is returned.
const char* TranslatedPlural(const char* text, unsigned long n) {
  return translating ? catalogue.LookUpPlural(text, n) : text;
}

}  // namespace platform
