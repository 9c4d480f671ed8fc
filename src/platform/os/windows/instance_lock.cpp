// A named mutex, named after the window title, is held while the game runs: a second copy finds
// it there. It vanishes with the process, however that ends.
#include "platform/os/instance_lock.h"

#include "platform/common/diagnostics.h"
#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {
HANDLE instance_lock = nullptr;
}  // namespace

bool TakeInstanceLock(const std::string& name) {
  const std::wstring mutex_name = L"Local\\" + Wide(name);
  HANDLE lock = CreateMutexW(nullptr, FALSE, mutex_name.c_str());
  if (lock && GetLastError() != ERROR_ALREADY_EXISTS) {
    instance_lock = lock;
    return true;
  }
  if (lock) {
    CloseHandle(lock);
    Diagnose("\"%s\" is already running", name.c_str());
  } else {
    Diagnose("cannot tell whether \"%s\" is already running (error %lu)", name.c_str(), GetLastError());
  }
  return false;
}

void ReleaseInstanceLock() {
  if (instance_lock) CloseHandle(instance_lock);
  instance_lock = nullptr;
}

}  // namespace platform
