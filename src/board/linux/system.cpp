// The board's system calls on Linux: /proc for the processes, POSIX signals, fork and exec with
// resource limits for the verifier's child.
#include "board/linux/system.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

namespace board::system {

std::string HostName() {
  // The array starts all zero and its last byte is not offered to gethostname, so the text is
  // ended even when a long name is cut.
  char name[256] = "";
  gethostname(name, sizeof name - 1);
  return name;
}

int ProcessId() { return static_cast<int>(getpid()); }

std::string ProcessStart(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
  // Field 2 is the program's name in parentheses and may itself hold spaces or parentheses, so the
  // fields are counted from the last one: in "42 (a) b) S 1", field 3 is S. A process that has
  // gone has no file, which reads as empty text.
  const std::size_t after_name = text.rfind(')');
  if (after_name == std::string::npos) return "";
  std::istringstream fields(text.substr(after_name + 2));
  std::string field;
  // Fields 3 onward; the start is field 22.
  for (int i = 3; i <= 22 && fields >> field; ++i) {
  }
  return field;
}

// Signal 0 sends nothing and only tests the pid. A process of another user fails with EPERM yet
// exists, so ESRCH alone counts.
bool ProcessGone(int pid) { return kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH; }

bool IsExecutable(const std::string& path) { return access(path.c_str(), X_OK) == 0; }

void KeepToItsOwner(const std::string& folder) { chmod(folder.c_str(), 0700); }

std::tm UtcTime(std::int64_t seconds) {
  const std::time_t time = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&time, &utc);
  return utc;
}

void IgnoreClosedConnections() { signal(SIGPIPE, SIG_IGN); }

void StopOnSignal(std::function<void()> stop) {
  // Static because the detached thread reads it after this function has returned.
  static sigset_t stop_signals;
  sigemptyset(&stop_signals);
  sigaddset(&stop_signals, SIGTERM);
  sigaddset(&stop_signals, SIGINT);
  // Blocked, the signals stay pending for sigwait; unblocked, their default action would end the
  // process.
  pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
  std::thread([stop = std::move(stop)] {
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    stop();
  }).detach();
}

ChildRun RunChild(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                  const ChildLimits& limits) {
  ChildRun run;
  // Everything the child needs is made before fork: after it, only calls safe there.
  std::vector<std::string> argv_words = words;
  // These pointers lead into argv_words, which must stay unchanged until execve. The first word
  // must be a path, as execve does not search PATH.
  std::vector<char*> argv;
  for (std::string& word : argv_words) argv.push_back(word.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment_words = environment;
  std::vector<char*> envp;
  for (std::string& entry : environment_words) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int out[2];
  int err[2];
  // Close-on-exec keeps these ends out of a child forked by another thread at the same moment; a
  // write end held there would delay the end of file here. The copies made by dup2 lack the flag
  // and survive execve.
  if (pipe2(out, O_CLOEXEC) != 0) {
    run.why = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  if (pipe2(err, O_CLOEXEC) != 0) {
    close(out[0]);
    close(out[1]);
    run.why = std::string("pipe: ") + std::strerror(errno);
    return run;
  }
  const rlim_t cpu = static_cast<rlim_t>(limits.cpu_seconds);
  const rlim_t memory = static_cast<rlim_t>(limits.memory_bytes);
  const rlim_t files = static_cast<rlim_t>(limits.open_files);
  const pid_t child = fork();
  if (child == 0) {
    setpgid(0, 0);
    // At the soft limit the kernel sends SIGXCPU, at the hard one SIGKILL: with 20 seconds, at 20
    // and 21.
    const rlimit cpu_limit{cpu, cpu + 1};
    const rlimit memory_limit{memory, memory};
    const rlimit no_core{0, 0};
    const rlimit files_limit{files, files};
    setrlimit(RLIMIT_CPU, &cpu_limit);
    setrlimit(RLIMIT_AS, &memory_limit);
    setrlimit(RLIMIT_CORE, &no_core);
    setrlimit(RLIMIT_NOFILE, &files_limit);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) dup2(nothing, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    // Nothing of the parent's (its sockets, its database) goes with it.
    if (close_range(3, ~0U, 0) != 0) {
      for (int fd = 3; fd < 65536; ++fd) close(fd);
    }
    execve(argv[0], argv.data(), envp.data());
    // _exit skips the exit handlers and buffered output copied from the parent; 127 is read below
    // as a program that could not be started.
    _exit(127);
  }
  // While the parent held a write end, its reads would never see the end of file.
  close(out[1]);
  close(err[1]);
  if (child < 0) {
    close(out[0]);
    close(err[0]);
    run.why = std::string("fork: ") + std::strerror(errno);
    return run;
  }
  // Done on both sides of the fork, so the group exists whichever process runs first.
  setpgid(child, child);

  // Its output, until both pipes close or its time is up.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(limits.wall_seconds);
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
        std::string& into = i == 0 ? run.output : run.errors;
        // Past the limit the output is still read but dropped, or the child would block on a full
        // pipe. The last piece is kept whole: at 65535 bytes of 65536, a read of 4096 makes 69631.
        if (into.size() < limits.most_output) into.append(buffer, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        close(fds[i].fd);
        // poll ignores a negative descriptor, so the other pipe can still be waited for.
        fds[i].fd = -1;
        --open_pipes;
      }
    }
  }
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) close(fd.fd);
  }
  // A negative pid means the whole group, so the child's own children are killed too; SIGKILL
  // cannot be caught or blocked.
  if (timed_out) kill(-child, SIGKILL);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  kill(-child, SIGKILL);  // anything it left behind in its group

  if (timed_out || (WIFSIGNALED(status) && (WTERMSIG(status) == SIGXCPU || WTERMSIG(status) == SIGKILL))) {
    run.end = ChildRun::kOutOfTime;
  } else if (WIFSIGNALED(status)) {
    run.end = ChildRun::kStopped;
    run.why = strsignal(WTERMSIG(status));
  } else if (WEXITSTATUS(status) == 127 && run.output.empty()) {
    // A program that exits with 127 after writing something is taken as having run.
    run.end = ChildRun::kNotRun;
    run.why = "cannot run the program " + words.front();
  } else {
    run.end = ChildRun::kExited;
    run.exit_status = WEXITSTATUS(status);
  }
  return run;
}

}  // namespace board::system
