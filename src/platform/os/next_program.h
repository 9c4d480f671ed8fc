#pragma once
// The game started again in another session once this one ends: a best run watched from the
// options screen, then the game again after it.
#include <string>
#include <vector>

namespace platform {

// Starts the program anew with `arguments` (not counting its own name), in this process's place
// where the system can; false, and nothing started, where it cannot.
bool StartProgramAgain(const std::vector<std::string>& arguments);
// Whether it can on this system.
bool CanStartProgramAgain();

}  // namespace platform
