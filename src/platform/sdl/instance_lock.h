#pragma once
// One copy of the game at a time (POSIX, Linux's abstract socket namespace).
#include <string>

namespace sdl_backend {

// Takes the machine-wide lock named `name`; false, with one line said, when another process
// holds it or it cannot be taken.
bool TakeInstanceLock(const std::string& name);
void ReleaseInstanceLock();

}  // namespace sdl_backend
