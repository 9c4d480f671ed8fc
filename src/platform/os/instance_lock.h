#pragma once
// One copy of the game at a time, machine-wide. A second copy asks the first to raise its
// window, and ends.
#include <string>

namespace platform {

enum class InstanceLock {
  kTaken,          // this copy is the first: it holds the lock until ReleaseInstanceLock
  kHeldElsewhere,  // another copy holds it (nothing is said)
  kCannotBeTaken,  // whether another copy runs cannot be told (one line is said)
};

// Takes the machine-wide lock named `name`; the copy holding it listens for a second copy.
InstanceLock TakeInstanceLock(const std::string& name);
void ReleaseInstanceLock();

// From a second copy: asks the copy holding the lock `name` to raise its window, and waits a
// little for its answer. false, with one line said, when that copy cannot be reached or does
// not answer in time.
bool AskFirstCopyToRaise(const std::string& name);

// In the copy holding the lock, polled by the message pump: true when a second copy has asked
// for the window to be raised. It has been answered; the caller raises the window at once.
// Never allocates, and never waits when no one asks (one call into the system); a second copy
// that has knocked is given a moment to say its word.
bool RaiseAsked();

// In the copy holding the lock: `knock` is called, from a thread of the lock's own, when a second
// copy knocks, so that a wait for the window's messages can end for it (the pump then calls
// RaiseAsked); called again for the same knock only after a second without RaiseAsked. Where
// no second copy ever asks (the browser, Windows, where the second copy raises the window
// itself), never called.
void HearKnocks(void (*knock)());

}  // namespace platform
