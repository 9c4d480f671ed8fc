#include "platform/os/console.h"

namespace platform {

// The page's console gets standard output and error already (each line as it ends): nothing to do.
void UseTheStartingConsole() {}

}  // namespace platform
