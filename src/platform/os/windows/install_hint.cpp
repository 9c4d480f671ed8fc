#include "platform/os/install_hint.h"

namespace platform {

// A Windows player has the zip or the installer: the folders come beside volukira.exe.
const char* HowToPutTheFilesInPlace() {
  return "keep the folders file, fonts and locale beside volukira.exe (unzip the whole zip into one folder, or run "
         "the installer again), or name their folder with --data DIR";
}

}  // namespace platform
