// A socket in Linux's abstract namespace, named after the window title, is held while the
// game runs: a second copy cannot bind the same name. It writes no file and vanishes with
// the process, however that ends.
#include "platform/os/instance_lock.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>

#include "platform/common/diagnostics.h"

namespace platform {
namespace {
int instance_lock = -1;
}  // namespace

bool TakeInstanceLock(const std::string& name) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::size_t length = std::min(name.size(), sizeof address.sun_path - 1);
  std::memcpy(address.sun_path + 1, name.data(), length);  // sun_path[0] == 0: abstract
  // The name is exactly the bytes used: the rest of sun_path would be part of it otherwise.
  const socklen_t used = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
  const int lock = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (lock >= 0 && bind(lock, reinterpret_cast<const sockaddr*>(&address), used) == 0) {
    instance_lock = lock;
    return true;
  }
  if (errno == EADDRINUSE) {
    Diagnose("\"%s\" is already running", name.c_str());
  } else {
    Diagnose("cannot tell whether \"%s\" is already running: %s", name.c_str(), std::strerror(errno));
  }
  if (lock >= 0) close(lock);
  return false;
}

void ReleaseInstanceLock() {
  if (instance_lock >= 0) close(instance_lock);
  instance_lock = -1;
}

}  // namespace platform
