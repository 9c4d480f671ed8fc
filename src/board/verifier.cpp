/*
 * Turns a replay's bytes into a verdict by having a child process play it. `Verify` writes the
 * bytes to a spool file, runs the game on it under limits, and settles the cases where the child
 * ran out of time, was stopped or did not run. A child that exited goes to `ReadVerification`,
 * which weighs its exit status against its JSON report. Calls share the file counter, so each one
 * writes a file of its own.
 */
#include "board/verifier.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

#include "board/linux/system.h"

namespace board {
namespace {

constexpr std::size_t kMostOutput = 64 * 1024;
constexpr int kMostRuns = 10000;

// Atomic so that calls on several threads get different names. It starts at 0 in every process, so
// two processes sharing a spool would write over each other's files.
std::atomic<unsigned> next_file{0};

// A file in the spool holding the replay, gone with this.
class SpoolFile {
 public:
  SpoolFile(const std::string& spool, const std::vector<std::uint8_t>& bytes)
      : path_(spool + "/" + std::to_string(next_file++) + ".vkr") {
    std::ofstream file(path_, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so a full disk may show up only here; the check has
    // to come after it.
    file.close();
    if (!file) error_ = "cannot write " + path_;
  }
  ~SpoolFile() {
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
  }
  SpoolFile(const SpoolFile&) = delete;
  SpoolFile& operator=(const SpoolFile&) = delete;
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

// The line a --verify prints without the file's name before it ("FILE: ... frames played, ...").
std::string WithoutFile(const std::string& line) {
  // Cuts at the first colon and space, so `a.vkr: 90 frames played` gives `90 frames played`; a
  // line without them is kept whole.
  const std::size_t at = line.find(": ");
  return at == std::string::npos ? line : line.substr(at + 2);
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 300) line.resize(300);
  return line;
}

// A verdict that is not kSame, with why.
Verdict Said(Verdict::Kind kind, std::string reason) {
  Verdict verdict;
  verdict.kind = kind;
  verdict.reason = std::move(reason);
  return verdict;
}

}  // namespace

Verdict ReadVerification(int exit_status, const std::string& output, const std::string& errors) {
  // Status 2 is settled first because its reason is taken from standard error and no report is
  // needed.
  if (exit_status == 2) return Said(Verdict::kUnusable, WithoutFile(FirstLine(errors)));
  // The line of --verify, then the JSON line.
  std::istringstream lines(output);
  std::string said;
  std::string json;
  std::getline(lines, said);
  std::getline(lines, json);
  nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
  // Bad JSON parses to a discarded value instead of throwing, and `is_object` turns it down. Each
  // `contains` test comes before its lookup. `same` has to agree with the exit status: status 0
  // with `same` false gives `kFailed`, not a verdict on the replay.
  if ((exit_status != 0 && exit_status != 1) || !report.is_object() || !report.contains("same") ||
      !report["same"].is_boolean() || report["same"].get<bool>() != (exit_status == 0) || !report.contains("runs") ||
      !report["runs"].is_array() || report["runs"].size() > kMostRuns) {
    return Said(Verdict::kFailed, "the game's verification said nothing a board can read (exit status " +
                                      std::to_string(exit_status) + ": " + FirstLine(output + errors) + ")");
  }
  if (exit_status == 1) return Said(Verdict::kDiffers, WithoutFile(FirstLine(said)));
  Verdict verdict;
  for (const nlohmann::json& run : report["runs"]) {
    // One unreadable run drops the whole verdict, so a partial list of runs is never returned.
    if (!run.is_object() || !run.contains("souls") || !run["souls"].is_number_integer() || !run.contains("frames") ||
        !run["frames"].is_number_integer()) {
      return Said(Verdict::kFailed, "the game's verification named a run a board cannot read");
    }
    verdict.runs.push_back({run["souls"].get<int>(), run["frames"].get<int>()});
  }
  verdict.kind = Verdict::kSame;
  return verdict;
}

Verifier::Verifier(std::string game, std::string data_folder, std::string spool, VerifierLimits limits)
    : game_(std::move(game)), data_folder_(std::move(data_folder)), spool_(std::move(spool)), limits_(limits) {}

Verdict Verifier::Verify(const std::vector<std::uint8_t>& replay) const {
  // Lives until this function returns, so the file is still there while the child reads it.
  SpoolFile file(spool_, replay);
  if (!file.Error().empty()) return Said(Verdict::kFailed, file.Error());
  std::vector<std::string> words = {game_, "--verify", file.Path(), "--json"};
  if (!data_folder_.empty()) words.insert(words.end(), {"--data", data_folder_});
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=dummy",   "SDL_AUDIODRIVER=dummy",    "HOME=" + spool_, "XDG_CONFIG_HOME=" + spool_,
      "XDG_DATA_HOME=" + spool_, "XDG_CACHE_HOME=" + spool_, "LANG=C.UTF-8"};
  if (const char* path = std::getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  system::ChildLimits limits;
  limits.cpu_seconds = limits_.cpu_seconds;
  // Widened before the shift: 1024 MiB gives 1073741824 bytes, and 2048 MiB would already overflow
  // a 32-bit int.
  limits.memory_bytes = static_cast<std::uint64_t>(limits_.memory_mib) << 20;
  limits.wall_seconds = limits_.wall_seconds;
  limits.most_output = kMostOutput;
  const system::ChildRun run = system::RunChild(words, environment, limits);
  switch (run.end) {
    case system::ChildRun::kOutOfTime:
      return Said(Verdict::kPastLimits, "its verification went past the board's limits on time");
    case system::ChildRun::kStopped:
      // Out of memory shows as an abort or a fault under the limit on its address space.
      return Said(Verdict::kPastLimits,
                  "its verification stopped (" + run.why + "), past the board's limits on memory");
    case system::ChildRun::kNotRun: return Said(Verdict::kFailed, run.why);
    case system::ChildRun::kExited: break;
  }
  return ReadVerification(run.exit_status, run.output, run.errors);
}

}  // namespace board
