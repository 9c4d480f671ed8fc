#include "platform/os/posix/saved_file.h"

#include <sys/stat.h>

namespace platform {

// As the player's umask has any file made.
unsigned SavedFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// The file system keeps it: nothing more to do.
void FileStandsWhole(const std::string&) {}

}  // namespace platform
