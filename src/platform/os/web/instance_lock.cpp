// A page is a copy of its own: two tabs of the game are two games, each with its own canvas, so
// there is nothing to hold and no one to ask.
#include "platform/os/instance_lock.h"

namespace platform {

InstanceLock TakeInstanceLock(const std::string&) { return InstanceLock::kTaken; }

void ReleaseInstanceLock() {}

bool AskFirstCopyToRaise(const std::string&) { return false; }

bool RaiseAsked() { return false; }

void HearKnocks(void (*)()) {}

}  // namespace platform
