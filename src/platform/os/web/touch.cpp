#include "platform/os/touch.h"

#include <emscripten.h>

// As the page decides to show its pads: a device with a touch screen, or a coarse pointer.
// clang-format off: JavaScript, which clang-format would take apart as C++.
EM_JS(int, volukira_played_by_touch, (), {
  return (navigator.maxTouchPoints > 0 ||
          (typeof matchMedia === 'function' && matchMedia('(pointer: coarse)').matches)) ? 1 : 0;
});
// The page's own state, which page.js reads at each tap (and its tests, to know the screen is open).
EM_JS(void, volukira_options_open, (int open), { Module['volukiraOptionsOpen'] = open != 0; });
// Whether the page takes a pad's presses (page.js: its start overlay).
EM_JS(int, volukira_page_takes_pad_presses, (), {
  return typeof Module['volukiraTakesPadPresses'] === 'function' && Module['volukiraTakesPadPresses']() ? 1 : 0;
});
// clang-format on

namespace platform {

bool PlayedByTouch() { return volukira_played_by_touch() != 0; }

bool PlayedInAPage() { return true; }

void TellThePageOptionsOpen(bool open) { volukira_options_open(open ? 1 : 0); }

bool PageTakesPadPresses() { return volukira_page_takes_pad_presses() != 0; }

}  // namespace platform
