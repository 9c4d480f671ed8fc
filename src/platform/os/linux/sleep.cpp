/*
 * Blocks the calling thread for at least the given seconds; zero or less returns at once.
 */
#include "platform/os/sleep.h"

#include <chrono>
#include <thread>

namespace platform {

void SleepFor(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

}  // namespace platform
