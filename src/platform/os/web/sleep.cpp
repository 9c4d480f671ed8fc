#include "platform/os/sleep.h"

#include <emscripten.h>

namespace platform {

// The page's one thread must give the browser its turn while the game waits: the wait goes back to
// the browser's event loop (the game resumes where it stood), so the page draws, hears keys and
// plays sound meanwhile. A thread's sleep would spin the processor and freeze the page.
void SleepFor(double seconds) {
  const double milliseconds = seconds * 1000.0;
  emscripten_sleep(milliseconds < 1.0 ? 0 : static_cast<unsigned>(milliseconds));
}

// A screen polling without a wait would hold the page's thread for ever: no key could reach it.
// It gets the shortest turn the browser gives (a few milliseconds), no frame of the game's changed.
void LetTheSystemRun() { emscripten_sleep(0); }

}  // namespace platform
