#include "platform/os/console.h"

#include <cstdio>

#include "platform/os/windows/text_of_windows.h"

namespace platform {

// A program with a window of its own starts with no console; started from one (cmd, PowerShell),
// it takes that one for --help, --version and its lines. Output sent elsewhere (a pipe, a file)
// stays where it goes.
void UseTheStartingConsole() {
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  if (out && out != INVALID_HANDLE_VALUE) return;
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
}

}  // namespace platform
