#pragma once
// The program's start, before the game runs, and its exit status after: what every backend
// offers the program's entry (src/main.cpp).
#include <optional>

namespace platform {

// Reads the command line and makes the platform ready for it: verbosity, the data folder, the
// kind of session. Returns the exit status when the program is to end at once (after --help
// or --version, on a mistake, or when the game's files are nowhere to be found), nothing when
// the game is to start.
std::optional<int> StartFromCommandLine(int argc, char** argv);

// The program's exit status once the game has returned `game_status` (-1 or 0).
int ExitStatusAfter(int game_status);

}  // namespace platform
