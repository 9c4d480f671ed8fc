#include "platform/os/graphics.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace platform {

// OpenGL runs on a GPU only where there is a render node under /dev/dri; without one it can
// only be a software rasteriser, and trying it costs a third of a second and tens of megabytes.
bool AcceleratedRendererWorthTrying() {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", error)) {
    if (entry.path().filename().string().rfind("renderD", 0) == 0) return true;
  }
  return false;
}

// The game takes keys, never text: the table of compose sequences that X reads when the display
// is opened (thousands of lines in a UTF-8 locale, a good part of the start-up) is of no use to
// it, and an empty one is read instead, unless the player named one.
void PrepareForDisplay() { setenv("XCOMPOSEFILE", "/dev/null", 0); }

// The window's size rules: the field is scaled into it (sdl/display.cpp).
int FieldSurfaceFactor() { return 0; }

// No page around the game: nothing reads its frame count.
void LetThePageReadFrameCount(const std::int32_t*) {}

}  // namespace platform
