/*
 * Turns the text of the player's settings file into a Settings and back, and holds the settings
 * while the game runs. Parsing starts from the defaults and overwrites only what the file gives
 * correctly, so a mistake costs one setting or line and adds a message to `problems`. Two copies
 * are held: `kept`, which mirrors the file, and `in_force`, which is `kept` with the command
 * line's options laid over it. LoadSettings fills both and comes first; later changes go through
 * settings_detail, and SaveChangedSettings writes `kept` back once MarkChanged has been called.
 */
#include "platform/common/settings.h"

#include <toml++/toml.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/base/diagnostics.h"
#include "platform/common/data_folder.h"
#include "platform/common/language.h"
#include "platform/common/pad_buttons.h"
#include "platform/common/player_files.h"
#include "platform/os/files.h"

namespace platform {

// The index is the action's number, shared with kDefaultKeys and Settings::keys, so the order must
// agree in all of them. The names are also the keys of the [keys] section, both read and written.
const char* const kActionNames[kActionCount] = {"left", "right", "jump", "go_on", "back"};
const char* const kPadActionNames[kPadActionCount] = {"jump", "go_on", "back"};

namespace {

constexpr char kFileName[] = "settings.toml";
constexpr int kLargestWindowSide = 16384;
// A file with this many broken lines is not a settings file at all: the rest is not looked for.
constexpr int kMostBrokenLines = 50;

// Keys that work on QWERTY and AZERTY keyboards alike: named by what they are labelled, not by
// where they are.
const std::array<std::vector<std::string>, kActionCount> kDefaultKeys = {{
    {"Left", "Keypad 4"},
    {"Right", "Keypad 6"},
    {"Space", "Up", "Z", "X"},
    {"Return", "Keypad Enter"},
    {"Escape"},
}};

// The buttons of the south, start and east: A, Start and B on most pads.
const std::array<std::vector<std::string>, kPadActionCount> kDefaultButtons = {{{"a"}, {"start"}, {"b"}}};

constexpr std::size_t kMostBoardNameBytes = 64;  // 16 characters of up to 4 bytes

// Empty (no board), or http:// or https:// and a host, with nothing that is not printable.
bool IsBoardAddress(const std::string& text) {
  // An empty address is a valid value that means no board, so a player can clear the setting.
  if (text.empty()) return true;
  const bool scheme = text.rfind("http://", 0) == 0 || text.rfind("https://", 0) == 0;
  const std::size_t host = text.find("://") + 3;
  return scheme && text.size() > host && text.size() <= 256 &&
         std::all_of(text.begin(), text.end(), [](char c) { return c > 0x20 && c < 0x7F; });
}

// Gives the prefix of a message, such as "settings.toml:12: ", from the place toml++ remembers for
// the node.
std::string Where(const std::string& file, const toml::node& node) {
  return file + ":" + std::to_string(node.source().begin.line) + ": ";
}

// A missing key is no problem and leaves `into` as it came, which is the default; so does a value
// of the wrong kind, but that one is reported.
void ReadBool(const toml::table& table, const char* section, const char* key, bool& into, const std::string& file,
              std::vector<std::string>& problems) {
  const toml::node* node = table.get(key);
  if (!node) return;
  if (const auto value = node->value<bool>()) {
    into = *value;
  } else {
    problems.push_back(Where(file, *node) + section + "." + key + " is true or false");
  }
}

void ReadNumber(const toml::table& table, const char* section, const char* key, int lowest, int highest, int& into,
                const std::string& file, std::vector<std::string>& problems) {
  const toml::node* node = table.get(key);
  if (!node) return;
  // value_exact takes integers only, where value() would let toml++ convert from other types.
  const auto value = node->value_exact<std::int64_t>();
  // The range is tested in 64 bits before the cast: 4294967346 would narrow to 50 and pass for a
  // volume.
  if (value && *value >= lowest && *value <= highest) {
    into = static_cast<int>(*value);
  } else {
    problems.push_back(Where(file, *node) + section + "." + key + " is a whole number from " + std::to_string(lowest) +
                       " to " + std::to_string(highest));
  }
}

// The part of the text toml++ reads, with the lines it could not read blanked out one by one, so
// that a mistake on one line leaves the others in force.
// Whether the bytes are text: UTF-8, with no NUL in it (a picture or random bytes are not).
bool IsText(const std::string& text) {
  for (std::size_t at = 0; at < text.size();) {
    const auto first = static_cast<unsigned char>(text[at]);
    // How many bytes follow the first one, by its leading bits: 0xC3 >> 5 is 0x6, so one follows;
    // 0xE3 >> 4 is 0xE, so two; 0xF0 >> 3 is 0x1E, so three. A continuation byte standing first,
    // such as 0x80, gives -1.
    const int more = first < 0x80           ? 0
                     : (first >> 5) == 0x6  ? 1
                     : (first >> 4) == 0xE  ? 2
                     : (first >> 3) == 0x1E ? 3
                                            : -1;
    // A character whose last byte would lie past the end is refused here, before the loop below
    // reads that far: a lone 0xC3 at the end of the text fails.
    if (first == 0 || more < 0 || at + more >= text.size() + (more == 0)) return false;
    for (int i = 1; i <= more; ++i) {
      // Each following byte must have the form 10xxxxxx.
      if ((static_cast<unsigned char>(text[at + i]) >> 6) != 0x2) return false;
    }
    at += 1 + more;
  }
  return true;
}

// Parses from the start on each attempt. toml++ stops at its first error, so that line is reported
// and emptied in this function's own copy of the text, and the rest is tried again. Returns an
// empty table, which leaves the defaults in force, when the attempts run out or no line can be
// emptied.
toml::table ParseTolerantly(std::string text, const std::string& file, std::vector<std::string>& problems) {
  // Not text at all: one line says so, rather than one for each line that cannot be read.
  if (!IsText(text)) {
    problems.push_back(file + ": not a settings file: it is not text (UTF-8)");
    return {};
  }
  // `problems` may already hold messages from the caller; only those added from here on are
  // counted or taken back.
  const std::size_t problems_before = problems.size();
  for (int attempt = 0; attempt < kMostBrokenLines; ++attempt) {
    try {
      return toml::parse(std::string_view(text), std::string_view(file));
    } catch (const toml::parse_error& error) {
      const auto line = static_cast<int>(error.source().begin.line);
      problems.push_back(file + ":" + std::to_string(line) + ": " + std::string(error.description()));
      std::size_t start = 0;
      for (int at = 1; at < line && start != std::string::npos; ++at) {
        start = text.find('\n', start);
        if (start != std::string::npos) ++start;
      }
      // An error placed at the end of the text leaves no line to empty, and parsing the same text
      // again would only fail the same way.
      if (start == std::string::npos || start >= text.size()) break;
      const std::size_t end = text.find('\n', start);
      // The newline stays, so the lines below keep their numbers, and later messages still point
      // to the right place in the player's file.
      text.replace(start, (end == std::string::npos ? text.size() : end) - start, "");
    }
  }
  // One message was added per attempt, so this many means that the attempts ran out. They are
  // replaced by a single line, to spare the player fifty.
  if (problems.size() - problems_before >= static_cast<std::size_t>(kMostBrokenLines)) {
    problems.resize(problems_before);
    problems.push_back(file + ": not a settings file: " + std::to_string(kMostBrokenLines) +
                       " of its lines cannot be read");
  }
  return {};
}

// The buttons a [pad] entry binds: each one named is bound, unless no button is called so, or it is
// kept (Back, the d-pad's left and right), or the list is too long; each of those is said on its
// own line. An entry that binds no button at all leaves the default.
void ReadPadBinding(const toml::node& node, const char* action, const std::string& file, PadBinding& into,
                    std::vector<std::string>& problems) {
  const std::string setting = std::string("pad.") + action;
  const toml::array* list = node.as_array();
  if (!list || list->empty()) {
    problems.push_back(Where(file, node) + setting + " is a list of button names, such as [\"a\", \"x\"]");
    return;
  }
  // Built apart from `into`, so that the default survives until at least one button is known to be
  // good.
  PadBinding binding{{}, static_cast<int>(node.source().begin.line)};
  for (const toml::node& item : *list) {
    // Each step needs the one before: the text of the item, then the button's name for it, then
    // whether that button is kept. The first one that fails picks the message.
    const auto text = item.value<std::string>();
    const std::optional<std::string> name = text ? PadButtonName(*text) : std::nullopt;
    const std::optional<KeptButton> kept = name ? KeptPadButton(*name) : std::nullopt;
    if (!text) {
      problems.push_back(Where(file, item) + setting + " is a list of button names, such as [\"a\", \"x\"]");
    } else if (!name) {
      problems.push_back(Where(file, item) + setting + ": no button is called \"" + *text +
                         "\" (names as in \"a\", \"x\", \"start\", \"leftshoulder\", \"dpup\")");
    } else if (kept) {
      problems.push_back(Where(file, item) + setting + ": \"" + *name + "\" " +
                         (*kept == KeptButton::kOptions ? "opens the options" : "moves left and right") +
                         ", it is not bound");
    } else if (std::find(binding.buttons.begin(), binding.buttons.end(), *name) != binding.buttons.end()) {
      continue;  // named twice: bound once
    } else if (binding.buttons.size() == static_cast<std::size_t>(kMostButtonsPerPadAction)) {
      // The test for a repeated button comes before this one, so naming a bound button again in a
      // full list is not reported as one too many.
      problems.push_back(Where(file, item) + setting + ": more than " + std::to_string(kMostButtonsPerPadAction) +
                         " buttons; \"" + *name + "\" and the rest are left out");
      break;
    } else {
      binding.buttons.push_back(*name);
    }
  }
  // With [\"a\", 5], \"a\" is bound and the 5 only reported; with [5], nothing is bound and the
  // default stays.
  if (!binding.buttons.empty()) into = binding;
}

}  // namespace

// Sets only the bindings; all other fields keep the values that a new Settings starts with.
Settings DefaultSettings() {
  Settings settings;
  for (int action = 0; action < kActionCount; ++action) settings.keys[action].keys = kDefaultKeys[action];
  for (int action = 0; action < kPadActionCount; ++action) settings.pad[action].buttons = kDefaultButtons[action];
  return settings;
}

// Works in two passes over the parsed document: the first reports names that are not settings, the
// second reads those that are. A new setting therefore needs its name in `known`, a read below and
// a line in FormatSettings; without the first, the game would complain about its own file.
Settings ParseSettings(const std::string& text, const std::string& file, std::vector<std::string>& problems) {
  Settings settings = DefaultSettings();
  const toml::table document = ParseTolerantly(text, file, problems);
  // Null both for a section that is absent and for a name that holds something else, such as sound
  // = 5; only the second is reported. Each section is asked for once, so the message appears once.
  const auto section = [&](const char* name) -> const toml::table* {
    const toml::node* node = document.get(name);
    if (node && !node->is_table()) {
      problems.push_back(Where(file, *node) + "[" + name + "] is a section");
      return nullptr;
    }
    return node ? node->as_table() : nullptr;
  };
  // What the file names that the game has no setting for: a misspelling, most likely.
  const std::pair<const char*, std::vector<const char*>> known[] = {
      {"screen", {"fullscreen", "integer_scale", "window_width", "window_height"}},
      {"sound", {"volume", "mute"}},
      {"language", {"lang"}},
      {"keys", {kActionNames[0], kActionNames[1], kActionNames[2], kActionNames[3], kActionNames[4]}},
      {"board", {"address", "name"}},
      {"pad", {kPadActionNames[0], kPadActionNames[1], kPadActionNames[2]}},
  };
  for (const auto& [name, node] : document) {
    // (a structured binding is named again for the lambdas: C++17 lets none of them capture one)
    const std::string_view section_name = name.str();
    // The comparison is exact, so [Screen] is reported as unknown and its contents are not looked
    // at.
    const auto known_section = std::find_if(std::begin(known), std::end(known),
                                            [&](const auto& entry) { return section_name == entry.first; });
    if (known_section == std::end(known)) {
      problems.push_back(Where(file, node) + "[" + std::string(section_name) + "] is not a section of the settings");
      continue;
    }
    // A known name that is not a table is left to `section`, which reports it; a message here
    // would say it twice.
    if (!node.is_table()) continue;
    for (const auto& [key, value] : *node.as_table()) {
      const std::vector<const char*>& keys = known_section->second;
      const std::string_view key_name = key.str();
      if (std::none_of(keys.begin(), keys.end(), [&](const char* known_key) { return key_name == known_key; })) {
        problems.push_back(Where(file, value) + std::string(section_name) + "." + std::string(key_name) +
                           " is not a setting");
      }
    }
  }
  if (const toml::table* screen = section("screen")) {
    ReadBool(*screen, "screen", "fullscreen", settings.fullscreen, file, problems);
    ReadBool(*screen, "screen", "integer_scale", settings.integer_scale, file, problems);
    ReadNumber(*screen, "screen", "window_width", 0, kLargestWindowSide, settings.window_width, file, problems);
    ReadNumber(*screen, "screen", "window_height", 0, kLargestWindowSide, settings.window_height, file, problems);
  }
  if (const toml::table* sound = section("sound")) {
    ReadNumber(*sound, "sound", "volume", 0, kLoudest, settings.volume, file, problems);
    ReadBool(*sound, "sound", "mute", settings.mute, file, problems);
  }
  if (const toml::table* language = section("language")) {
    if (const toml::node* node = language->get("lang")) {
      const auto value = node->value<std::string>();
      // An empty language is accepted as it stands: it is the value FormatSettings writes for
      // taking the language from the locale.
      if (value && (value->empty() || IsLanguageTag(*value))) {
        settings.language = *value;
      } else {
        problems.push_back(Where(file, *node) + "language.lang is a language such as \"ja\", \"en\" or \"pt_BR\"");
      }
    }
  }
  if (const toml::table* board = section("board")) {
    if (const toml::node* node = board->get("address")) {
      const auto value = node->value<std::string>();
      if (value && IsBoardAddress(*value)) {
        settings.board_address = *value;
      } else {
        problems.push_back(Where(file, *node) +
                           "board.address is a board's address, such as \"https://board.example\"");
      }
    }
    if (const toml::node* node = board->get("name")) {
      const auto value = node->value<std::string>();
      if (value && value->size() <= kMostBoardNameBytes) {
        settings.board_name = *value;
      } else {
        problems.push_back(Where(file, *node) + "board.name is a name of 1 to 16 characters");
      }
    }
  }
  if (const toml::table* keys = section("keys")) {
    for (int action = 0; action < kActionCount; ++action) {
      const toml::node* node = keys->get(kActionNames[action]);
      if (!node) continue;
      // The line of the entry goes along with the binding; the defaults are given none here.
      KeyBinding binding{{}, static_cast<int>(node->source().begin.line)};
      // An empty list is refused, so the file cannot leave an action without a key.
      bool good = node->is_array() && !node->as_array()->empty();
      if (good) {
        for (const toml::node& key : *node->as_array()) {
          const auto name = key.value<std::string>();
          // Once false, `good` stays false, so one bad name refuses the whole list, unlike the
          // pad's: [\"Z\", 5] leaves the default keys and does not bind Z. Whether a key of that
          // name exists is not asked here.
          good = good && name && !name->empty();
          if (good) binding.keys.push_back(*name);
        }
      }
      if (good) {
        settings.keys[action] = binding;
      } else {
        problems.push_back(Where(file, *node) + "keys." + kActionNames[action] +
                           " is a list of key names, such as [\"Space\", \"Z\"]");
      }
    }
  }
  if (const toml::table* pad = section("pad")) {
    for (int action = 0; action < kPadActionCount; ++action) {
      const toml::node* node = pad->get(kPadActionNames[action]);
      // settings.pad[action] still holds the default at this point, and ReadPadBinding leaves it
      // alone if it finds nothing to bind.
      if (node) ReadPadBinding(*node, kPadActionNames[action], file, settings.pad[action], problems);
    }
  }
  return settings;
}

// Writes the whole file anew from the Settings alone, so comments and unknown entries that a
// player added do not survive a save. Sections, names and value forms must stay those
// ParseSettings reads, or a saved setting would be lost at the next start.
std::string FormatSettings(const Settings& settings) {
  std::ostringstream out;
  // A TOML basic string: quotes, backslashes and control characters escaped.
  const auto quoted = [](const std::string& text) {
    std::string value = "\"";
    for (const char c : text) {
      if (c == '"' || c == '\\') {
        value += '\\';
        value += c;
      } else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
        // The escape takes six characters and the closing NUL. The cast matters where char is
        // signed: without it, a byte from 0x80 up would count as below 0x20.
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\u%04X", static_cast<unsigned char>(c));
        value += escaped;
      } else {
        value += c;
      }
    }
    return value + "\"";
  };
  out << "# VOLUKIRA! settings, written by the game whenever one of them changes in play (F11, M, - and =,\n"
         "# the window's size). Edit them while the game is closed; options on the command line hold for\n"
         "# one run and are not written here.\n"
      << "\n[screen]\n"
      << "fullscreen = " << (settings.fullscreen ? "true" : "false") << "\n"
      << "window_width = " << settings.window_width << "     # in points; 0: the largest that fits\n"
      << "window_height = " << settings.window_height << "\n"
      << "integer_scale = " << (settings.integer_scale ? "true" : "false") << "   # whole multiples of the field only\n"
      << "\n[sound]\n"
      << "volume = " << settings.volume << "   # 0 to 100\n"
      << "mute = " << (settings.mute ? "true" : "false") << "\n"
      << "\n[language]\n"
      << "lang = " << quoted(settings.language) << "   # ja, en, ...; \"\": from the locale\n"
      << "\n[board]\n"
      << "address = " << quoted(settings.board_address) << "   # a best-runs board to send runs to; \"\": none\n"
      << "name = " << quoted(settings.board_name) << "   # the name on the board, 1 to 16 characters\n"
      << "\n[keys]\n"
      << "# Each of the game's actions, bound to any keys by their names as SDL knows them:\n"
      << "# \"Left\", \"Space\", \"Z\", \"Keypad Enter\", \"Right Shift\", ...\n";
  for (int action = 0; action < kActionCount; ++action) {
    out << kActionNames[action] << " = [";
    const std::vector<std::string>& keys = settings.keys[action].keys;
    for (std::size_t i = 0; i < keys.size(); ++i) out << (i ? ", " : "") << quoted(keys[i]);
    out << "]\n";
  }
  out << "\n[pad]\n"
      << "# The pad's buttons for jump, going on (in play: pause) and back, by their names as SDL knows\n"
      << "# them: \"a\", \"b\", \"x\", \"y\", \"start\", \"leftshoulder\", \"rightshoulder\", \"dpup\", ...\n"
      << "# The d-pad and the left stick move; \"back\" opens the options.\n";
  for (int action = 0; action < kPadActionCount; ++action) {
    out << kPadActionNames[action] << " = [";
    const std::vector<std::string>& buttons = settings.pad[action].buttons;
    for (std::size_t i = 0; i < buttons.size(); ++i) out << (i ? ", " : "") << quoted(buttons[i]);
    out << "]\n";
  }
  return out.str();
}

// `kept` is a copy, so the caller's settings stay as the file gave them. An option counts when it
// was given, not when it is true: a volume of 0 or a mute of false on the command line still
// overrides the file.
Settings WithOptions(Settings kept, const Options& options) {
  if (options.window != WindowMode::kAsTheGameAsks) kept.fullscreen = options.window == WindowMode::kFullscreen;
  if (options.integer_scale) kept.integer_scale = *options.integer_scale;
  if (options.volume) kept.volume = *options.volume;
  if (options.mute) kept.mute = *options.mute;
  if (!options.language.empty()) kept.language = options.language;
  return kept;
}

namespace {

// Initialised when the program starts, in the order they stand in. DefaultSettings reads
// kDefaultKeys and kDefaultButtons, so those tables must stay above these two in this same file.
Settings kept = DefaultSettings();
Settings in_force = DefaultSettings();
// Empty when there is no folder to keep settings in; then nothing is read or saved.
std::string file;
bool changed = false;
// Keeps a folder that cannot be written from causing a complaint at every save; only LoadSettings
// resets it.
bool told_unwritable = false;

}  // namespace

namespace settings_detail {
// A change meant to last has to be made in both copies and then marked: one made only in InForce
// is gone after the session, and one made in Kept without MarkChanged is not written by
// SaveChangedSettings.
Settings& InForce() { return in_force; }
Settings& Kept() { return kept; }
void MarkChanged() { changed = true; }
}  // namespace settings_detail

void LoadSettings(const std::string& folder, const Options& options) {
  // Everything is reset first, so a second load carries nothing over from the one before, and a
  // file that is absent or cannot be read leaves the defaults.
  kept = DefaultSettings();
  changed = false;
  told_unwritable = false;
  // In C++17 u8string gives a std::string in UTF-8, the form in which the path is stored and
  // shown; C++20 changes its type.
  file = folder.empty() ? "" : (PathOf(folder) / kFileName).u8string();
  std::vector<std::uint8_t> bytes;
  if (!file.empty() && ReadPlayersFile(file, kMostSettingsBytes, "the settings", "the defaults hold", bytes)) {
    std::vector<std::string> problems;
    kept = ParseSettings(std::string(bytes.begin(), bytes.end()), file, problems);
    ComplainAboutContents(file, problems, "the default holds");
    Inform("settings from %s", file.c_str());
  }
  // The options reach only this copy, so what holds for one run does not end up in the file.
  in_force = WithOptions(kept, options);
}

const Settings& CurrentSettings() { return in_force; }

const std::string& SettingsFile() { return file; }

// Cheap to call when nothing has changed, since it returns before formatting anything.
void SaveChangedSettings() {
  if (!changed || file.empty()) return;
  // Cleared before the write, so a failed write is not tried again until another setting changes.
  // That later save writes all of `kept`, including the change that failed.
  changed = false;
  const std::string text = FormatSettings(kept);
  std::string why;
  if (WritePlayersFile(file, std::vector<std::uint8_t>(text.begin(), text.end()), why)) {
    Inform("settings written to %s", file.c_str());
    return;
  }
  if (told_unwritable) return;
  told_unwritable = true;
  ComplainUnwritable(file, "the settings", why);
}

}  // namespace platform
