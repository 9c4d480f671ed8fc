#pragma once
#include <string>

namespace platform {

// Makes standard output and error reach the console the program was started from, where the
// system would otherwise drop them (a Windows program with a window of its own).
void UseTheStartingConsole();

// Where the program's lines reach no one (a Windows program started from Explorer), shows
// `lines` (why the game could not go on) in a message box the player closes; elsewhere, where
// standard error was seen, nothing.
void ShowWhereNoConsole(const std::string& lines);

}  // namespace platform
