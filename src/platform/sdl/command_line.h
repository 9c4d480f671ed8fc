#pragma once
// The game's command line, read in the usual GNU form (--name VALUE or --name=VALUE).
#include <optional>
#include <string>

namespace sdl_backend {

enum class SessionMode { kPlay, kRecord, kReplay, kVerify };

struct Options {
  std::string data_folder;  // empty: searched for
  bool verbose = false;
  SessionMode session = SessionMode::kPlay;
  std::string session_file;  // the replay written, watched or verified
};

// What the command line asks for: the options to start with, or an exit status now, with the
// text to print first (on standard output after --help or --version, on standard error for a
// mistake).
struct CommandLine {
  Options options;
  std::optional<int> exit_now;
  std::string to_stdout;
  std::string to_stderr;
};

constexpr int kExitBadCommandLine = 2;

CommandLine ParseCommandLine(int argc, char* const* argv);

}  // namespace sdl_backend
