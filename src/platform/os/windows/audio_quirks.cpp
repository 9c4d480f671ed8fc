#include "platform/os/audio_quirks.h"

namespace platform {

// Windows' sound libraries print nothing of their own: nothing to quiet.
void QuietSoundLibrary() {}

// SDL's audio thread waits on the device while paused: nothing more to do.
void SoundStandsStill(bool) {}

}  // namespace platform
