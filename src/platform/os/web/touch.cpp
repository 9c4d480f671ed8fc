#include "platform/os/touch.h"

#include <emscripten.h>

namespace platform {

// As the page decides to show its pads: a device with a touch screen, or a coarse pointer.
bool PlayedByTouch() {
  // clang-format off: JavaScript, which clang-format would take apart as C++.
  return EM_ASM_INT({
    return (navigator.maxTouchPoints > 0 ||
            (typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches)) ? 1 : 0;
  }) != 0;
  // clang-format on
}

bool PlayedInAPage() { return true; }

}  // namespace platform
