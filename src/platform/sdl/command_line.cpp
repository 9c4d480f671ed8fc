/*
 * Reads argv with getopt_long, one option per turn of a loop, and gathers the result in a
 * CommandLine. Help, version and the first mistake end the loop at once, so what follows them is
 * not read. A mistake is built afresh by a helper, which drops the options gathered so far. The
 * option ids tie the table, the switch and the error texts together. getopt's globals are used
 * throughout, so two threads must not parse at the same time.
 */
#include "platform/sdl/command_line.h"

#include <getopt.h>

#include <cstring>

namespace sdl_backend {
namespace {

constexpr char kUsage[] =
    "Usage: volukira [OPTION]...\n"
    "An angel climbs through the sky, saving the souls that drift by.\n"
    "\n"
    "  --data DIR      read the game's files from DIR (the folder that holds file/)\n"
    "  --verbose       tell which renderer, font and folder are used (or VOLUKIRA_VERBOSE=1)\n"
    "  --record FILE   play, and record the session into FILE\n"
    "  --replay FILE   watch a recorded session in the window\n"
    "  --verify FILE   play a recorded session headless and check that it plays the same\n"
    "                  (exit status 0 the same, 1 not, 2 the file is unusable)\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Keys: Left and Right move, Space jumps (hold it to glide), Return goes on from a screen.\n"
    "Close the window to quit.\n";

// Ids start above every character code, so an id in optopt can be told from a short option's
// letter such as 'h' (104).
enum OptionId { kData = 256, kVerbose, kRecord, kReplay, kVerify, kHelp, kVersion };

// The all-null last entry ends the table for getopt_long; a loop over the table meets it too, with
// a null name.
const option kOptions[] = {
    {"data", required_argument, nullptr, kData},     {"verbose", no_argument, nullptr, kVerbose},
    {"record", required_argument, nullptr, kRecord}, {"replay", required_argument, nullptr, kReplay},
    {"verify", required_argument, nullptr, kVerify}, {"help", no_argument, nullptr, kHelp},
    {"version", no_argument, nullptr, kVersion},     {nullptr, 0, nullptr, 0},
};

const char* NameOf(int id) {
  for (const option& known : kOptions) {
    if (known.val == id) return known.name;
  }
  return "?";
}

// Whether the word starts more than one option's name (--ver: --verbose, --verify, --version).
bool Ambiguous(const char* word) {
  if (std::strncmp(word, "--", 2) != 0) return false;
  // Only the part before '=' is compared: "--re=x" gives length 2 and matches record and replay.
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

}  // namespace

CommandLine ParseCommandLine(int argc, char* const* argv) {
  CommandLine result;
  Options& options = result.options;
  int session_option = 0;
  // getopt keeps its place in globals: 0 starts it afresh, so that it can read a second line.
  optind = 0;
  opterr = 0;
  for (;;) {
    // The leading ':' makes a missing value come back as ':' rather than '?', which keeps the two
    // messages apart.
    const int id = getopt_long(argc, argv, ":h", kOptions, nullptr);
    if (id == -1) break;
    const char* value = optarg;
    switch (id) {
      case kData:
      case kRecord:
      case kReplay:
      case kVerify:
        // "--data=" arrives here with an empty value; an empty folder would otherwise mean "search
        // for it".
        if (*value == '\0') return Mistake(std::string("--") + NameOf(id) + " needs a value that is not empty");
        if (id == kData) {
          options.data_folder = value;
          break;
        }
        // The same option twice is accepted and the last file wins; --record with --replay is
        // refused.
        if (session_option != 0 && session_option != id) {
          return Mistake(std::string("--") + NameOf(session_option) + " and --" + NameOf(id) +
                         " cannot be used together");
        }
        session_option = id;
        options.session = id == kRecord ? SessionMode::kRecord
                          : id == kReplay ? SessionMode::kReplay
                                          : SessionMode::kVerify;
        options.session_file = value;
        break;
      case kVerbose:
        options.verbose = true;
        break;
      case kHelp:
      case 'h':
        result.exit_now = 0;
        result.to_stdout = kUsage;
        return result;
      case kVersion:
        result.exit_now = 0;
        result.to_stdout = "VOLUKIRA! " VOLUKIRA_VERSION "\n";
        return result;
      case ':':
        return Mistake(std::string("option '--") + NameOf(optopt) + "' needs a value");
      default:  // '?': unknown or ambiguous, or given a value it does not take
        // "--verbose=1" leaves kVerbose in optopt, "-x" leaves 'x', and an unmatched or ambiguous
        // long name leaves 0.
        if (optopt >= kData) return Mistake(std::string("option '--") + NameOf(optopt) + "' takes no value");
        if (optopt > 0) return Mistake(std::string("unknown option '-") + static_cast<char>(optopt) + "'");
        // getopt has already stepped past the faulty word, hence optind - 1.
        return Mistake(std::string(Ambiguous(argv[optind - 1]) ? "ambiguous" : "unknown") + " option '" +
                       argv[optind - 1] + "'");
    }
  }
  // GNU getopt moves words that are no option's to the end, so the first of them stands at optind.
  if (optind < argc) return Mistake(std::string("unexpected argument '") + argv[optind] + "'");
  return result;
}

}  // namespace sdl_backend
