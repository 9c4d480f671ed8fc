/*
 * Turns the command line into a BoardOptions, or into a text to print and an exit status.
 * getopt_long walks the arguments and hands back an Id for each long option; text values are
 * stored directly, while numeric ones go through a table of ranges and Number. The first mistake
 * or request for help ends the parse, and the result then holds no options. getopt keeps its state
 * in globals, so two parses must not run at the same time.
 */
#include "board/options.h"

#include <getopt.h>

#include <charconv>
#include <cstring>
#include <thread>

namespace board {
namespace {

// The defaults given here for --listen and --threads repeat the initial values in BoardOptions;
// change both together.
constexpr char kUsage[] =
    "Usage: volukira-board [OPTION]...\n"
    "The best runs of VOLUKIRA!, sent as replays and played again with the game's own code before\n"
    "they count.\n"
    "\n"
    "  --listen ADDRESS:PORT  where to answer (default 127.0.0.1:8642; [::1]:PORT for IPv6; port 0\n"
    "                         takes a free one)\n"
    "  --db sqlite:PATH       keep the board in a SQLite file (default: board.sqlite in the user's\n"
    "                         data folder, $XDG_DATA_HOME/volukira)\n"
    "  --db postgresql://...  keep it in PostgreSQL, which several boards may share\n"
    "  --game PATH            the game's program that verifies replays (default: volukira beside\n"
    "                         this program, else on PATH)\n"
    "  --data DIR             the game's files, for the game's --data\n"
    "  --web DIR              serve the browser build from DIR at /play/ (replays watched there)\n"
    "  --max-upload BYTES     the largest replay taken (default 1048576)\n"
    "  --rate N               replays taken from one address a minute (default 30)\n"
    "  --workers N            verifications at once (default: the processors)\n"
    "  --threads N            requests served at once (default 16)\n"
    "  --verify-cpu SECONDS   CPU time of one verification (default 20)\n"
    "  --verify-memory MIB    memory of one verification (default 1024)\n"
    "  --verify-wall SECONDS  a verification is stopped past this (default 60)\n"
    "  --forwarded-for        behind a proxy: the sender is the last address in X-Forwarded-For\n"
    "  -h, --help             show this help and exit\n";

// Starting at 256 keeps these apart from the character codes getopt_long also returns: 'h', ':'
// and '?'.
enum Id {
  kListen = 256,
  kDb,
  kGame,
  kData,
  kWeb,
  kMaxUpload,
  kRate,
  kWorkers,
  kThreads,
  kCpu,
  kMemory,
  kWall,
  kForwarded
};

// The row of zeros ends the table for getopt_long, which is given no count.
const option kOptions[] = {
    {"listen", required_argument, nullptr, kListen},
    {"db", required_argument, nullptr, kDb},
    {"game", required_argument, nullptr, kGame},
    {"data", required_argument, nullptr, kData},
    {"web", required_argument, nullptr, kWeb},
    {"max-upload", required_argument, nullptr, kMaxUpload},
    {"rate", required_argument, nullptr, kRate},
    {"workers", required_argument, nullptr, kWorkers},
    {"threads", required_argument, nullptr, kThreads},
    {"verify-cpu", required_argument, nullptr, kCpu},
    {"verify-memory", required_argument, nullptr, kMemory},
    {"verify-wall", required_argument, nullptr, kWall},
    {"forwarded-for", no_argument, nullptr, kForwarded},
    {"help", no_argument, nullptr, 'h'},
    {nullptr, 0, nullptr, 0},
};

// Gives the full name for a message even when the user typed a shortened one, as getopt_long
// accepts any unambiguous beginning of a long option.
const char* NameOf(int id) {
  for (const option& known : kOptions) {
    if (known.val == id) return known.name;
  }
  return "?";
}

// The whole text must be one decimal number: from_chars takes no leading space or plus sign, "12x"
// stops before end, and an empty or overflowing text sets ec. Both bounds are included.
std::optional<long> Number(const char* text, long least, long most) {
  long value = 0;
  const char* end = text + std::strlen(text);
  const std::from_chars_result read = std::from_chars(text, end, value);
  if (read.ec != std::errc() || read.ptr != end || value < least || value > most) return std::nullopt;
  return value;
}

// Status 2 sets a mistake apart from help, which ends with 0.
ParsedOptions Mistake(const std::string& what) {
  return {std::nullopt, 2, "volukira-board: " + what + " (see volukira-board --help)\n"};
}

}  // namespace

ParsedOptions ParseBoardOptions(int argc, char* const* argv) {
  BoardOptions options;
  // hardware_concurrency may return 0 when the count is unknown; there is then one worker.
  // --workers replaces this value.
  options.limits.workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  // Zero makes glibc's getopt start afresh, so the function can be called more than once in a
  // process.
  optind = 0;
  opterr = 0;
  // The colon that opens ":h" makes a missing value come back as ':' instead of '?', which lets
  // the two mistakes have their own messages.
  for (int id = 0; (id = getopt_long(argc, argv, ":h", kOptions, nullptr)) != -1;) {
    if (id == 'h') return {std::nullopt, 0, kUsage};
    if (id == ':') return Mistake(std::string("option '") + argv[optind - 1] + "' needs a value");
    if (id == '?') return Mistake(std::string("unknown option '") + argv[optind - 1] + "'");
    const std::string value = optarg ? optarg : "";
    auto number = [&](long least, long most) -> std::optional<long> { return Number(optarg, least, most); };
    switch (id) {
      case kListen: {
        // The last colon separates the port, as an IPv6 address has colons of its own:
        // "[::1]:8080" gives port 8080 and host "[::1]", which loses its brackets below to become
        // "::1".
        const std::size_t colon = value.rfind(':');
        std::optional<long> port =
            colon == std::string::npos ? std::nullopt : Number(value.c_str() + colon + 1, 0, 65535);
        std::string host = colon == std::string::npos ? "" : value.substr(0, colon);
        if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
        if (!port || host.empty()) return Mistake("--listen takes ADDRESS:PORT, not '" + value + "'");
        options.host = host;
        options.port = static_cast<int>(*port);
        break;
      }
      case kDb:
        if (value.rfind("sqlite:", 0) != 0 && value.rfind("postgresql://", 0) != 0 &&
            value.rfind("postgres://", 0) != 0) {
          return Mistake("--db takes sqlite:PATH or postgresql://..., not '" + value + "'");
        }
        options.db = value;
        break;
      case kGame: options.game = value; break;
      case kData: options.data_folder = value; break;
      case kWeb: options.web_folder = value; break;
      case kForwarded: options.forwarded_for = true; break;
      default: {
        struct Range {
          int id;
          long least, most;
        };
        // A new numeric option needs a row here as well as in kOptions and a case in the switch
        // below; with no row, the loop would pass over it without a word.
        static const Range kRanges[] = {
            {kMaxUpload, 64, 16L << 20}, {kRate, 1, 1000000}, {kWorkers, 1, 256}, {kThreads, 1, 1024}, {kCpu, 1, 3600},
            {kMemory, 64, 65536},        {kWall, 1, 7200}};
        for (const Range& range : kRanges) {
          if (range.id != id) continue;
          const std::optional<long> n = number(range.least, range.most);
          if (!n) {
            return Mistake(std::string("--") + NameOf(id) + " takes a whole number from " +
                           std::to_string(range.least) + " to " + std::to_string(range.most) + ", not '" + value + "'");
          }
          switch (id) {
            case kMaxUpload: options.limits.most_upload_bytes = static_cast<std::size_t>(*n); break;
            case kRate: options.limits.runs_per_minute = static_cast<int>(*n); break;
            case kWorkers: options.limits.workers = static_cast<int>(*n); break;
            case kThreads: options.threads = static_cast<int>(*n); break;
            case kCpu: options.limits.verifier.cpu_seconds = static_cast<int>(*n); break;
            case kMemory: options.limits.verifier.memory_mib = static_cast<int>(*n); break;
            case kWall: options.limits.verifier.wall_seconds = static_cast<int>(*n); break;
          }
        }
      }
    }
  }
  // getopt_long moves arguments that are not options to the end, so a stray one is caught here
  // wherever it stood.
  if (optind < argc) return Mistake(std::string("unexpected argument '") + argv[optind] + "'");
  return {options, 0, ""};
}

}  // namespace board
