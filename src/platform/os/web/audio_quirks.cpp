#include "platform/os/audio_quirks.h"

namespace platform {

// The browser's audio says nothing of its own: nothing to quieten.
void QuietSoundLibrary() {}

}  // namespace platform
