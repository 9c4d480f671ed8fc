#pragma once

namespace platform {

// Gives the processor up for about this long (a frame's wait), letting the system run others.
void SleepFor(double seconds);

}  // namespace platform
