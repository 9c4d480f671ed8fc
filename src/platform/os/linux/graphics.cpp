#include "platform/os/graphics.h"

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

// The window's size rules: the field is scaled into it (sdl/display.cpp).
int FieldSurfaceFactor() { return 0; }

}  // namespace platform
