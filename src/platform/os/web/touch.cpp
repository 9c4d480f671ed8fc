#include "platform/os/touch.h"

#include <emscripten.h>

namespace platform {

// As the page decides to show its pads: a device with a touch screen, or a coarse pointer.
bool PlayedByTouch() {
  return EM_ASM_INT({
           return (navigator.maxTouchPoints > 0 ||
                   (typeof matchMedia == = 'function' && matchMedia('(pointer: coarse)').matches))
                      ? 1
                      : 0;
         }) != 0;
}

bool PlayedInAPage() { return true; }

}  // namespace platform
