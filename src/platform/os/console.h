#pragma once

namespace platform {

// Makes standard output and error reach the console the program was started from, where the
// system would otherwise drop them (a Windows program with a window of its own).
void UseTheStartingConsole();

}  // namespace platform
