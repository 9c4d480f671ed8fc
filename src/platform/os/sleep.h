#pragma once

namespace platform {

// Gives the processor up for about this long (a frame's wait), letting the system run others.
void SleepFor(double seconds);

// Called when the game asks for its messages again without having waited since it last did (a
// screen that polls): where the system's own work runs between the game's waits alone (the
// browser's page, whose one thread also draws, hears keys and plays sound), gives it its turn.
// Elsewhere it does nothing: the system runs beside the game.
void LetTheSystemRun();

}  // namespace platform
