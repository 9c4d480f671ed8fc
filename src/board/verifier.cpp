#include "board/verifier.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <sstream>
#include <utility>

namespace board {
namespace {

constexpr std::size_t kMostOutput = 64 * 1024;
constexpr int kMostRuns = 10000;

std::atomic<unsigned> next_file{0};

// A file in the spool holding the replay, gone with this.
class SpoolFile {
 public:
  SpoolFile(const std::string& spool, const std::vector<std::uint8_t>& bytes) {
    path_ = spool + "/" + std::to_string(next_file++) + ".vkr";
    const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
      error_ = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
      return;
    }
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
      if (wrote < 0 && errno == EINTR) continue;
      if (wrote <= 0) {
        error_ = std::string("cannot write ") + path_ + ": " + std::strerror(errno);
        break;
      }
      done += static_cast<std::size_t>(wrote);
    }
    close(fd);
  }
  ~SpoolFile() { unlink(path_.c_str()); }
  const std::string& Path() const { return path_; }
  const std::string& Error() const { return error_; }

 private:
  std::string path_;
  std::string error_;
};

// The line a --verify prints without the file's name before it ("FILE: ... frames played, ...").
std::string WithoutFile(const std::string& line) {
  const std::size_t at = line.find(": ");
  return at == std::string::npos ? line : line.substr(at + 2);
}

std::string FirstLine(const std::string& text) {
  std::string line = text.substr(0, text.find('\n'));
  if (line.size() > 300) line.resize(300);
  return line;
}

}  // namespace

Verdict ReadVerification(int exit_status, const std::string& output, const std::string& errors) {
  Verdict verdict;
  if (exit_status == 2) {
    verdict.kind = Verdict::kUnusable;
    verdict.reason = WithoutFile(FirstLine(errors));
    return verdict;
  }
  // The line of --verify, then the JSON line.
  std::istringstream lines(output);
  std::string said;
  std::string json;
  std::getline(lines, said);
  std::getline(lines, json);
  nlohmann::json report = nlohmann::json::parse(json, nullptr, false);
  if ((exit_status != 0 && exit_status != 1) || !report.is_object() || !report.contains("same") ||
      !report["same"].is_boolean() || report["same"].get<bool>() != (exit_status == 0) || !report.contains("runs") ||
      !report["runs"].is_array() || report["runs"].size() > kMostRuns) {
    verdict.kind = Verdict::kFailed;
    verdict.reason = "the game's verification said nothing a board can read (exit status " +
                     std::to_string(exit_status) + ": " + FirstLine(output + errors) + ")";
    return verdict;
  }
  if (exit_status == 1) {
    verdict.kind = Verdict::kDiffers;
    verdict.reason = WithoutFile(FirstLine(said));
    return verdict;
  }
  for (const nlohmann::json& run : report["runs"]) {
    if (!run.is_object() || !run.contains("souls") || !run["souls"].is_number_integer() || !run.contains("frames") ||
        !run["frames"].is_number_integer()) {
      verdict.kind = Verdict::kFailed;
      verdict.reason = "the game's verification named a run a board cannot read";
      return verdict;
    }
    verdict.runs.push_back({run["souls"].get<int>(), run["frames"].get<int>()});
  }
  verdict.kind = Verdict::kSame;
  return verdict;
}

Verifier::Verifier(std::string game, std::string data_folder, std::string spool, VerifierLimits limits)
    : game_(std::move(game)), data_folder_(std::move(data_folder)), spool_(std::move(spool)), limits_(limits) {}

Verdict Verifier::Verify(const std::vector<std::uint8_t>& replay) const {
  Verdict failed;
  SpoolFile file(spool_, replay);
  if (!file.Error().empty()) {
    failed.reason = file.Error();
    return failed;
  }
  // Everything the child needs is made before fork: after it, only calls safe there.
  std::vector<std::string> words = {game_, "--verify", file.Path(), "--json"};
  if (!data_folder_.empty()) words.insert(words.end(), {"--data", data_folder_});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = {
      "SDL_VIDEODRIVER=dummy",   "SDL_AUDIODRIVER=dummy",    "HOME=" + spool_, "XDG_CONFIG_HOME=" + spool_,
      "XDG_DATA_HOME=" + spool_, "XDG_CACHE_HOME=" + spool_, "LANG=C.UTF-8"};
  if (const char* path = getenv("PATH")) environment.push_back(std::string("PATH=") + path);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2];
  int err[2];
  if (pipe2(out, O_CLOEXEC) != 0) {
    failed.reason = std::string("pipe: ") + std::strerror(errno);
    return failed;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    failed.reason = std::string("pipe: ") + std::strerror(errno);
    return failed;
  }
  const rlim_t cpu = static_cast<rlim_t>(limits_.cpu_seconds);
  const rlim_t memory = static_cast<rlim_t>(limits_.memory_mib) << 20;
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    const rlimit cpu_limit{cpu, cpu + 1};
    const rlimit memory_limit{memory, memory};
    const rlimit no_core{0, 0};
    const rlimit files{64, 64};
    setrlimit(RLIMIT_CPU, &cpu_limit);
    setrlimit(RLIMIT_AS, &memory_limit);
    setrlimit(RLIMIT_CORE, &no_core);
    setrlimit(RLIMIT_NOFILE, &files);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // Nothing of the board's (its sockets, its database) goes with it.
    if (close_range(3, ~0U, 0) != 0) {
      for (int fd = 3; fd < 65536; ++fd) close(fd);
    }
    execve(argv[0], argv.data(), envp.data());
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    close(out[0]);
    close(err[0]);
    failed.reason = std::string("fork: ") + std::strerror(errno);
    return failed;
  }
  setpgid(child, child);

  // Its output, until both pipes close or its time is up.
  std::string output;
  std::string errors;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits_.wall_seconds);
  bool timed_out = false;
  pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  int open_pipes = 2;
  while (open_pipes > 0) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) {
      timed_out = true;
      break;
    }
    const int ready = poll(fds, 2, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) break;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        std::string& into = i == 0 ? output : errors;
        if (into.size() < kMostOutput) into.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  if (timed_out) kill(-child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  kill(-child, SIGKILL);  // anything it left behind in its group

  Verdict verdict;
  if (timed_out || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
    verdict.kind = Verdict::kPastLimits;
    verdict.reason = "its verification went past the board's limits on time";
    return verdict;
  }
  if (WIFSIGNALED(status)) {
    // Out of memory shows as an abort or a fault under the limit on its address space.
    verdict.kind = Verdict::kPastLimits;
    verdict.reason = std::string("its verification stopped (") + strsignal(WTERMSIG(status)) +
                     "), past the board's limits on memory";
    return verdict;
  }
  if (WEXITSTATUS(status) == 127 && output.empty()) {
    failed.reason = "cannot run the game's program " + game_;
    return failed;
  }
  return ReadVerification(WEXITSTATUS(status), output, errors);
}

}  // namespace board
