#include "platform/os/console.h"

namespace platform {

// A Linux program always writes to the terminal it was started from: nothing to do.
void UseTheStartingConsole() {}

}  // namespace platform
