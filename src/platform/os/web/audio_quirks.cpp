#include "platform/os/audio_quirks.h"

#include <emscripten.h>

namespace platform {
namespace {

// SDL's sound in the page is an audio context whose processor calls the game for every buffer, about
// 43 times a second, silent or not. Suspended, it calls nothing; resumed, it goes on where it was.
EM_JS(void, SuspendAudioContext, (int still), {
  var sdl = Module["SDL2"];
  var context = sdl && sdl.audioContext;
  if (!context) return;
  if (still) {
    if (context.state === "running") context.suspend();
  } else if (context.state === "suspended") {
    context.resume();
  }
});

}  // namespace

// The browser's audio says nothing of its own: nothing to quieten.
void QuietSoundLibrary() {}

void SoundStandsStill(bool still) { SuspendAudioContext(still ? 1 : 0); }

}  // namespace platform
