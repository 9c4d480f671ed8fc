#include "platform/common/command_line.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/common/language.h"

namespace platform {
namespace {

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
  kThenPlay,
};

const option kOptions[] = {
    {"data", required_argument, nullptr, kData},
    {"verbose", no_argument, nullptr, kVerbose},
    {"record", required_argument, nullptr, kRecord},
    {"replay", required_argument, nullptr, kReplay},
    {"verify", required_argument, nullptr, kVerify},
    {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},
    {"fullscreen", no_argument, nullptr, kFullscreen},
    {"window", no_argument, nullptr, kWindow},
    {"scale", required_argument, nullptr, kScale},
    {"integer-scale", no_argument, nullptr, kIntegerScale},
    {"mute", no_argument, nullptr, kMute},
    {"volume", required_argument, nullptr, kVolume},
    {"lang", required_argument, nullptr, kLang},
    {"no-settings", no_argument, nullptr, kNoSettings},
    {"then-play", no_argument, nullptr, kThenPlay},
    {nullptr, 0, nullptr, 0},
};

// The whole number the text is, if it is one from `least` to `most`.
std::optional<int> WholeNumber(const char* text, int least, int most) {
  const char* end = text + std::strlen(text);
  int value = 0;
  const std::from_chars_result read = std::from_chars(text, end, value);
  if (read.ec != std::errc() || read.ptr != end || value < least || value > most) return std::nullopt;
  return value;
}

const char* NameOf(int id) {
  for (const option& known : kOptions) {
    if (known.val == id) return known.name;
  }
  return "?";
}

// Whether the word starts more than one option's name (--ver: --verbose, --verify, --version).
bool Ambiguous(const char* word) {
  if (std::strncmp(word, "--", 2) != 0) return false;
  const std::size_t length = std::strcspn(word + 2, "=");
  int starts = 0;
  for (const option& known : kOptions) starts += known.name && std::strncmp(known.name, word + 2, length) == 0;
  return starts > 1;
}

CommandLine Mistake(const std::string& what) {
  CommandLine result;
  result.exit_now = kExitBadCommandLine;
  result.to_stderr = "volukira: " + what + " (see volukira --help)\n";
  return result;
}

// --record, --replay or --verify, of which one at most.
std::optional<std::string> TakeSession(int id, const char* value, Options& options, int& session_option) {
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
      if (options.window != WindowMode::kAsTheGameAsks && options.window != mode) {
        return std::string("--fullscreen and --window cannot be used together");
      }
      options.window = mode;
      break;
    }
    case kScale: {
      const std::optional<int> scale = WholeNumber(value, 1, kLargestScale);
      if (!scale) return std::string("--scale takes a whole number from 1 to 8, not '") + value + "'";
      options.scale = *scale;
      break;
    }
    case kIntegerScale: options.integer_scale = true; break;
    case kMute: options.mute = true; break;
    case kNoSettings: options.no_settings = true; break;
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

// What getopt could not take: ':' an option without its value; '?' an option unknown or
// ambiguous, or given a value it does not take (which the BSD getopt of MinGW reports as ':'
// too: the '=' tells them apart).
std::string NotTaken(int id, char* const* argv) {
  const bool given_a_value = optopt > 0 && std::strchr(argv[optind - 1], '=') != nullptr;
  if (id == ':' && !given_a_value) return std::string("option '--") + NameOf(optopt) + "' needs a value";
  if (optopt >= kData) return std::string("option '--") + NameOf(optopt) + "' takes no value";
  if (optopt > 0) return std::string("unknown option '-") + static_cast<char>(optopt) + "'";
  return std::string(Ambiguous(argv[optind - 1]) ? "ambiguous" : "unknown") + " option '" + argv[optind - 1] + "'";
}

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine result;
  int session_option = 0;
  // getopt keeps its place in globals: 0 starts it afresh, so that it can read a second line.
  optind = 0;
  opterr = 0;
  for (int id = 0; (id = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1;) {
    if (id == kHelp || id == 'h' || id == kVersion) {
      result.exit_now = 0;
      result.to_stdout = id == kVersion ? "VOLUKIRA! " VOLUKIRA_VERSION "\n" : kUsage;
      return result;
    }
    if (id == ':' || id == '?') return Mistake(NotTaken(id, argv));
    if (std::optional<std::string> wrong = Take(id, optarg, result.options, session_option)) return Mistake(*wrong);
  }
  if (optind < argc) return Mistake(std::string("unexpected argument '") + argv[optind] + "'");
  return result;
}

}  // namespace platform
