#pragma once

namespace platform {

// Silences what the system's sound library prints on its own when it finds no sound card: the
// backend's one line about the missing device says it all.
void QuietSoundLibrary();

}  // namespace platform
