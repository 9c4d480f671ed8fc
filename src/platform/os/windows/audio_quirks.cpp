#include "platform/os/audio_quirks.h"

namespace platform {

// Windows' sound libraries print nothing of their own: nothing to quiet.
void QuietSoundLibrary() {}

}  // namespace platform
