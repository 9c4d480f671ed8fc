#include "platform/os/sleep.h"

#include <chrono>
#include <thread>

namespace platform {

// SDL asks Windows for a timer of a millisecond while it runs, so a sleep wakes on time.
void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

// The system runs beside the game: nothing to give.
void LetTheSystemRun() {}

// A presented frame is on the screen at once.
void LetTheFrameShow() {}

void LetThePresentShow() {}

// SDL's wait sleeps in the system's own wait for the window's messages.
bool SleepUntilMessage(int) { return false; }

}  // namespace platform
