/*
 * Hands out advice on placing the game's files as a literal, not to be freed.
 */
#include "platform/os/install_hint.h"

namespace platform {

const char* HowToPutTheFilesInPlace() {
  return "install the game (make install, or its package) or name their folder with --data DIR";
}

}  // namespace platform
