#pragma once
// One copy of the game at a time, machine-wide.
#include <string>

namespace platform {

// Takes the machine-wide lock named `name`; false, with one line said, when another process
// holds it or it cannot be taken.
bool TakeInstanceLock(const std::string& name);
void ReleaseInstanceLock();

}  // namespace platform
