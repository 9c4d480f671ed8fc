#pragma once
// The game's command line, read in the usual GNU form (--name VALUE or --name=VALUE).
#include <optional>
#include <string>

namespace platform {

enum class SessionMode { kPlay, kRecord, kReplay, kVerify };

// How the window opens: as the game asks (in a window), or as the player asks.
enum class WindowMode { kAsTheGameAsks, kWindow, kFullscreen };

constexpr int kLargestScale = 8;
constexpr int kLoudest = 100;

struct Options {
  std::string data_folder;  // empty: searched for
  bool verbose = false;
  SessionMode session = SessionMode::kPlay;
  std::string session_file;  // the replay written, watched or verified
  bool json = false;         // a verification also prints one line of JSON, for programs (a board)
  WindowMode window = WindowMode::kAsTheGameAsks;
  int scale = 0;  // the window opens at scale x 640; 0: the largest that fits the desktop
  // Each of these, where given, holds for this run over the settings kept.
  std::optional<bool> integer_scale;  // the field shown at whole multiples only
  std::optional<bool> mute;
  std::optional<int> volume;  // 0..100, sounds and music alike
  std::string language;       // a language tag (ja, en, pt_BR); empty: from the settings or the environment
  bool no_settings = false;   // start with the default settings and write none
  bool then_play = false;     // after the replay watched, the game starts again to be played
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

}  // namespace platform
