#include "platform/os/console.h"

#include <cstdio>

#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {

bool lines_are_seen = false;

bool Usable(HANDLE handle) { return handle && handle != INVALID_HANDLE_VALUE; }

}  // namespace

// A program with a window of its own starts with no console; started from one (cmd, PowerShell),
// it takes that one for --help, --version and its lines. Output sent elsewhere (a pipe, a file)
// stays where it goes. Started from Explorer, there is neither.
void UseTheStartingConsole() {
  if (Usable(GetStdHandle(STD_ERROR_HANDLE)) || Usable(GetStdHandle(STD_OUTPUT_HANDLE))) {
    lines_are_seen = true;
    return;
  }
  if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
  std::freopen("CONOUT$", "w", stdout);
  std::freopen("CONOUT$", "w", stderr);
  lines_are_seen = true;
}

void ShowWhereNoConsole(const std::string& lines) {
  if (lines_are_seen || lines.empty()) return;
  MessageBoxW(nullptr, Wide(lines).c_str(), L"VOLUKIRA!", MB_OK | MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace platform
