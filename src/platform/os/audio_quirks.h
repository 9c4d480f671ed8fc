#pragma once

namespace platform {

// Silences what the system's sound library prints on its own when it finds no sound card: the
// backend's one line about the missing device says it all.
void QuietSoundLibrary();

// All sound is paused (the pause picture, a window in the background) or plays again. Where the
// system would still wake the game for every buffer of silence (the browser's audio context), it
// is stopped until then.
void SoundStandsStill(bool still);

}  // namespace platform
