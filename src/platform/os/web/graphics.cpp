#include "platform/os/graphics.h"

#include <emscripten.h>

// The factor the page chose for the field's canvas (data/web/page.js), 0 on a page that chooses none.
// clang-format off: JavaScript, which clang-format would take apart as C++.
EM_JS(int, volukira_canvas_factor, (),
      { return typeof Module['volukiraCanvasFactor'] == 'function' ? Module['volukiraCanvasFactor']() : 0; });
// clang-format on

namespace platform {

// The canvas draws with WebGL, which the browser runs on the GPU where there is one and on its own
// rasteriser otherwise: either way it is the best the page has.
bool AcceleratedRendererWorthTrying() { return true; }

// Nothing to prepare: the display takes the game's keys as they are.
void PrepareForDisplay() {}

// The page gives the field a square box and holds the canvas at a whole multiple of the field, the
// box's size or the multiple above it; the browser's own scaling, crisp or smooth, does the rest. The
// canvas then draws no more pixels than the field needs, and no texture on the way to it.
int FieldSurfaceFactor() { return volukira_canvas_factor(); }

namespace {
const std::int32_t* page_frame_count = nullptr;
}  // namespace

void LetThePageReadFrameCount(const std::int32_t* frame_count) { page_frame_count = frame_count; }

}  // namespace platform

// The game's frame count (the frames of play run since the game started, as the game keeps it),
// which the page reads; -1 before the window is opened.
extern "C" EMSCRIPTEN_KEEPALIVE std::int32_t volukira_frame_count() {
  return platform::page_frame_count ? *platform::page_frame_count : -1;
}
