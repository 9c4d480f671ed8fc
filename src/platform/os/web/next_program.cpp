#include "platform/os/next_program.h"

namespace platform {

// The page runs one program for its life: a replay is watched from the page's address instead.
bool StartProgramAgain(const std::vector<std::string>& /*arguments*/) { return false; }

bool CanStartProgramAgain() { return false; }

}  // namespace platform
