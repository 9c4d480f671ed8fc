#pragma once
// What the board asks of the system it runs on: its processes, the signals that stop it, the
// child process that verifies a replay, and the time of day in UTC. Written for Linux in
// linux/system.cpp; the rest of the board includes no system header.
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace board::system {

std::string HostName();
int ProcessId();
// A process's start, in clock ticks since the machine's: with its pid, it names the process (a
// pid is used again by later processes, the pair never). Empty when it has gone.
std::string ProcessStart(int pid);
// Whether no process has that pid now.
bool ProcessGone(int pid);
bool IsExecutable(const std::string& path);
// The folder readable and writable by this user alone.
void KeepToItsOwner(const std::string& folder);
// The calendar time in UTC of a time in seconds since 1970.
std::tm UtcTime(std::int64_t seconds);

// A connection closed by its other end is an error of the write, not the end of the process.
void IgnoreClosedConnections();
// SIGTERM and SIGINT call `stop` once, on a thread of its own; every thread started afterwards
// leaves those signals to it.
void StopOnSignal(std::function<void()> stop);

// A program run as a child process of its own with limits, and what became of it.
struct ChildLimits {
  int cpu_seconds = 20;
  std::uint64_t memory_bytes = 1ull << 30;  // its address space
  int open_files = 64;
  int wall_seconds = 60;                // killed past this, however idle
  std::size_t most_output = 64 * 1024;  // of each of its outputs kept
};
struct ChildRun {
  enum End {
    kExited,     // `exit_status`
    kOutOfTime,  // past its CPU time or its time, and killed
    kStopped,    // by another signal (out of memory shows so): `why`
    kNotRun,     // it could not be started: `why`
  };
  End end = kNotRun;
  int exit_status = 0;
  std::string why;
  std::string output;  // its standard output
  std::string errors;  // its standard error
};
// Runs `words` (the program first) with exactly `environment`, its input empty, none of this
// process's files open in it, in a process group of its own that is killed when it ends.
ChildRun RunChild(const std::vector<std::string>& words, const std::vector<std::string>& environment,
                  const ChildLimits& limits);

}  // namespace board::system
