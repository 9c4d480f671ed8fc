#include "platform/os/console.h"

namespace platform {

// A Linux program always writes to the terminal it was started from: nothing to do.
void UseTheStartingConsole() {}

// A program started from a desktop entry leaves its lines in the session's log, as any does.
void ShowWhereNoConsole(const std::string&) {}

}  // namespace platform
