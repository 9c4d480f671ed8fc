/*
 * Turns the words of argv into a CommandLine: either the options to start with, or an exit status
 * and the text to print. ParseCommandLine walks the words once; Named finds a long option in
 * kOptions, and Take checks its value and stores it. What is wrong with a value comes back as a
 * string, which Mistake turns into the result, so the first bad option ends the reading. Stray
 * words and --json without --verify are judged after the loop, because a later word can still
 * change the outcome.
 */
#include "platform/common/command_line.h"

#include <charconv>
#include <cstring>
#include <optional>
#include <string>
#include <system_error>

#include "platform/common/language.h"

namespace platform {
namespace {

// The ranges 1 to 8 and 0 to 100 are written out here and again in the messages of Take, so a
// change of kLargestScale or kLoudest has to be made in those texts too.
constexpr char kUsage[] =
    "Usage: volukira [OPTION]...\n"
    "An angel climbs through the sky, saving the souls that drift by.\n"
    "\n"
    "  --fullscreen      start full screen\n"
    "  --window          start in a window (the default)\n"
    "  --scale N         open the window at N times 640 pixels, 1 to 8 (default: the largest\n"
    "                    that fits the desktop)\n"
    "  --integer-scale   show the field at whole multiples of its size only\n"
    "  --mute            start with the sound off\n"
    "  --volume N        the volume of sounds and music, 0 to 100 (default: as last set)\n"
    "  --no-settings     start with the default settings and keep none of this run's changes\n"
    "  --lang LANG       the language of the game's texts: ja, en or any other with a catalogue\n"
    "                    (default: from LANGUAGE, LC_ALL, LC_MESSAGES or LANG; English where\n"
    "                    that language has none)\n"
    "  --data DIR        read the game's files from DIR (the folder that holds file/)\n"
    "  --verbose         tell which renderer, font and folder are used (or VOLUKIRA_VERBOSE=1)\n"
    "  --record FILE     play, and record the session into FILE\n"
    "  --replay FILE     watch a recorded session in the window\n"
    "  --then-play       after the replay, start the game to play (as the best runs do)\n"
    "  --verify FILE     play a recorded session headless and check that it plays the same\n"
    "                    (exit status 0 the same, 1 not, 2 the file is unusable)\n"
    "  --json            with --verify: after its line, one line of JSON for programs: whether\n"
    "                    the same, the frames shown, and each whole run's souls and frames\n"
    "  -h, --help        show this help and exit\n"
    "  --version         show the version and exit\n"
    "\n"
    "Keys: Left and Right move, Space, Up, Z or X jumps (hold it to glide), Return goes on\n"
    "from a screen; the settings file binds other keys.\n"
    "P or Pause pauses and resumes, F11 or Alt+Enter switches full screen, M mutes,\n"
    "- and = turn the volume down and up.\n"
    "Gamepads: the d-pad or left stick moves, A jumps (and goes on), Start goes on or pauses,\n"
    "B or Back is Escape.\n"
    "Ctrl+Q or closing the window quits.\n"
    "\n"
    "The screen, sound, language and keys as last set, and the best run, are kept between runs\n"
    "(see man 6 volukira for where).\n";

enum OptionId {
  // No id may be 0: session_option uses 0 for "no session option seen yet".
  kData = 256,
  kVerbose,
  kRecord,
  kReplay,
  kVerify,
  kHelp,
  kVersion,
  kFullscreen,
  kWindow,
  kScale,
  kIntegerScale,
  kMute,
  kVolume,
  kLang,
  kNoSettings,
  kJson,
  kThenPlay,
};

// The long options, each with whether it takes a value.
struct Known {
  const char* name;
  bool takes_value;
  int id;
};
// The order does not matter, but a new name can make an abbreviation ambiguous: --w means --window
// only as long as no other name starts with w.
constexpr Known kOptions[] = {
    {"data", true, kData},
    {"verbose", false, kVerbose},
    {"record", true, kRecord},
    {"replay", true, kReplay},
    {"verify", true, kVerify},
    {"help", false, kHelp},
    {"version", false, kVersion},
    {"fullscreen", false, kFullscreen},
    {"window", false, kWindow},
    {"scale", true, kScale},
    {"integer-scale", false, kIntegerScale},
    {"mute", false, kMute},
    {"volume", true, kVolume},
    {"lang", true, kLang},
    {"no-settings", false, kNoSettings},
    {"json", false, kJson},
    {"then-play", false, kThenPlay},
};

// The whole number the text is, if it is one from `least` to `most`.
std::optional<int> WholeNumber(const char* text, int least, int most) {
  const char* end = text + std::strlen(text);
  int value = 0;
  // from_chars skips no blanks and takes no plus sign. "8x" stops before the end, an empty text or
  // a number too large for int sets ec, and "-1" is read but then fails the range.
  const std::from_chars_result read = std::from_chars(text, end, value);
  if (read.ec != std::errc() || read.ptr != end || value < least || value > most) return std::nullopt;
  return value;
}

const char* NameOf(int id) {
  for (const Known& known : kOptions) {
    if (known.id == id) return known.name;
  }
  return "?";
}

// The option a word names, as GNU programs read them: its whole name, or the start of one name
// alone (--verb for --verbose; --ver starts three). Null, with `ambiguous` set or not, for none.
const Known* Named(const std::string& name, bool& ambiguous) {
  const Known* started = nullptr;
  int starts = 0;
  for (const Known& known : kOptions) {
    // An exact name wins at once, whatever other names it may also begin; `ambiguous` is then left
    // as the caller set it.
    if (name == known.name) return &known;
    // Without the test for an empty name, "--=x" would match every option and be called ambiguous
    // instead of unknown.
    if (!name.empty() && std::strncmp(known.name, name.c_str(), name.size()) == 0) {
      started = &known;
      ++starts;
    }
  }
  ambiguous = starts > 1;
  return starts == 1 ? started : nullptr;
}

// Starts from a fresh CommandLine, so the options read before the mistake are dropped.
CommandLine Mistake(const std::string& what) {
  CommandLine result;
  result.exit_now = kExitBadCommandLine;
  result.to_stderr = "volukira: " + what + " (see volukira --help)\n";
  return result;
}

// --record, --replay or --verify, of which one at most.
std::optional<std::string> TakeSession(int id, const char* value, Options& options, int& session_option) {
  // Compares ids, so the same option given twice is accepted and its later file replaces the
  // earlier one.
  if (session_option != 0 && session_option != id) {
    return std::string("--") + NameOf(session_option) + " and --" + NameOf(id) + " cannot be used together";
  }
  session_option = id;
  options.session = id == kRecord ? SessionMode::kRecord : id == kReplay ? SessionMode::kReplay : SessionMode::kVerify;
  options.session_file = value;
  return std::nullopt;
}

// Takes one option with its value into the options; what is wrong with it, if anything.
std::optional<std::string> Take(int id, const char* value, Options& options, int& session_option) {
  const bool names_a_file = id == kData || id == kRecord || id == kReplay || id == kVerify;
  // `value` is null for options that take none, so names_a_file has to be tested before it is
  // read; these four must keep takes_value true in kOptions.
  if (names_a_file && *value == '\0') return std::string("--") + NameOf(id) + " needs a value that is not empty";
  switch (id) {
    case kData: options.data_folder = value; break;
    case kRecord:
    case kReplay:
    case kVerify: return TakeSession(id, value, options, session_option);
    case kVerbose: options.verbose = true; break;
    case kFullscreen:
    case kWindow: {
      const WindowMode mode = id == kFullscreen ? WindowMode::kFullscreen : WindowMode::kWindow;
      // The default kAsTheGameAsks doubles as "neither given yet", so repeating --window is fine
      // and only the opposite choice is refused.
      if (options.window != WindowMode::kAsTheGameAsks && options.window != mode) {
        return std::string("--fullscreen and --window cannot be used together");
      }
      options.window = mode;
      break;
    }
    case kScale: {
      // A refused value returns before options.scale is touched, so a scale of 0 still means that
      // none was asked for.
      const std::optional<int> scale = WholeNumber(value, 1, kLargestScale);
      if (!scale) return std::string("--scale takes a whole number from 1 to 8, not '") + value + "'";
      options.scale = *scale;
      break;
    }
    case kIntegerScale: options.integer_scale = true; break;
    case kMute: options.mute = true; break;
    case kNoSettings: options.no_settings = true; break;
    case kJson: options.json = true; break;
    case kThenPlay: options.then_play = true; break;
    case kVolume: {
      const std::optional<int> volume = WholeNumber(value, 0, kLoudest);
      if (!volume) return std::string("--volume takes a whole number from 0 to 100, not '") + value + "'";
      options.volume = *volume;
      break;
    }
    case kLang:
      if (!IsLanguageTag(value)) {
        return std::string("--lang takes a language such as ja, en or pt_BR, not '") + value + "'";
      }
      options.language = value;
      break;
  }
  return std::nullopt;
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine result;
  int session_option = 0;
  // Options in any order, a value after '=' or as the next word; words that are no option (and
  // every word after "--") are not taken, and said once every option has been read.
  const char* stray = nullptr;
  // Starts at 1 because argv[0] is the program's own name.
  for (int at = 1; at < argc; ++at) {
    const std::string word = argv[at];
    if (word == "--") {
      // Only the first stray word is reported, so one seen before "--" is kept.
      if (at + 1 < argc && !stray) stray = argv[at + 1];
      break;
    }
    // A lone "-" and an empty word count as strays; the size test also makes word[1] below a real
    // character.
    if (word.size() < 2 || word[0] != '-') {
      if (!stray) stray = argv[at];
      continue;
    }
    int id = 0;
    const char* value = nullptr;
    if (word[1] != '-') {
      if (word != "-h") return Mistake(std::string("unknown option '-") + word[1] + "'");
      id = kHelp;
    } else {
      const std::size_t equals = word.find('=');
      bool ambiguous = false;
      // For "--scale=2", equals is 7, so five characters from position 2 give "scale". The
      // subtraction cannot wrap, as the first two characters are dashes.
      const Known* known =
          Named(word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2), ambiguous);
      if (!known) return Mistake(std::string(ambiguous ? "ambiguous" : "unknown") + " option '" + word + "'");
      id = known->id;
      if (equals != std::string::npos) {
        if (!known->takes_value) return Mistake(std::string("option '--") + known->name + "' takes no value");
        // Points into argv rather than into `word`, which is gone after this turn of the loop.
        // "--data=" gives an empty string here, not null, and Take refuses it.
        value = argv[at] + equals + 1;
      } else if (known->takes_value) {
        if (at + 1 >= argc) return Mistake(std::string("option '--") + known->name + "' needs a value");
        // The next word is the value whatever it looks like: "--record --mute" records into a file
        // named --mute. Advancing `at` keeps the loop from reading it again as an option.
        value = argv[++at];
      }
    }
    // Answered at once, so later words are never looked at and an earlier stray word is forgiven;
    // an earlier bad option has already returned its mistake.
    if (id == kHelp || id == kVersion) {
      result.exit_now = 0;
      result.to_stdout = id == kVersion ? "VOLUKIRA! " VOLUKIRA_VERSION "\n" : kUsage;
      return result;
    }
    if (std::optional<std::string> wrong = Take(id, value, result.options, session_option)) return Mistake(*wrong);
  }
  if (stray) return Mistake(std::string("unexpected argument '") + stray + "'");
  // Tested only here because --json may come before --verify on the line.
  if (result.options.json && result.options.session != SessionMode::kVerify) {
    return Mistake("--json goes with --verify");
  }
  return result;
}

}  // namespace platform
