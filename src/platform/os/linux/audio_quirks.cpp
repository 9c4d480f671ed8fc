#include "platform/os/audio_quirks.h"

#include <alsa/asoundlib.h>

namespace platform {
namespace {

void IgnoreAlsaMessage(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void QuietSoundLibrary() { snd_lib_error_set_handler(IgnoreAlsaMessage); }

// SDL's audio thread sleeps while its device is paused: nothing more to do.
void SoundStandsStill(bool) {}

}  // namespace platform
