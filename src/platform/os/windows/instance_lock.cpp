// A named mutex, named after the window title, is held while the game runs: a second copy finds
// it there. It vanishes with the process, however that ends. The second copy brings the first's
// window to the front itself: Windows lets the program the player just started give the
// foreground away.
#include "platform/os/instance_lock.h"

#include "platform/base/diagnostics.h"
#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {
HANDLE instance_lock = nullptr;
}  // namespace

InstanceLock TakeInstanceLock(const std::string& name) {
  const std::wstring mutex_name = L"Local\\" + Wide(name);
  HANDLE lock = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
  if (lock && GetLastError() != ERROR_ALREADY_EXISTS) {
    instance_lock = lock;
    return InstanceLock::kTaken;
  }
  if (lock) {
    CloseHandle(lock);
    return InstanceLock::kHeldElsewhere;
  }
  Diagnose("cannot tell whether \"%s\" is already running (error %lu)", name.c_str(), GetLastError());
  return InstanceLock::kCannotBeTaken;
}

void ReleaseInstanceLock() {
  if (instance_lock) CloseHandle(instance_lock);
  instance_lock = nullptr;
}

bool AskFirstCopyToRaise(const std::string& name) {
  HWND window = FindWindowW(nullptr, Wide(name).c_str());
  if (!window) {
    Diagnose("\"%s\" is already running, but its window cannot be found", name.c_str());
    return false;
  }
  if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
  SetForegroundWindow(window);
  return true;
}

// The second copy raises the window itself: the first is never asked.
bool RaiseAsked() { return false; }

void HearKnocks(void (*)()) {}

}  // namespace platform
