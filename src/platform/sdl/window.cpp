// The window and start-up: settings recorded before the window exists, InitializeMedia with
// its one-copy lock, renderer choice and icon, and ShutdownMedia.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/common/backend.h"
#include "platform/common/field_scaling.h"
#include "platform/common/settings.h"
#include "platform/os/graphics.h"
#include "platform/os/instance_lock.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {

Backend backend;

namespace {

// The pictures built into the program, by resource id.
const unsigned char kIcon[] = {
#include "platform/sdl/icon_103.inc"
};
struct Resource {
  int id;
  const unsigned char* bytes;
  std::size_t size;
};
const Resource kResources[] = {{kWindowIconResource, kIcon, sizeof kIcon}};

const Resource* FindResource(int id) {
  for (const Resource& resource : kResources) {
    if (resource.id == id) return &resource;
  }
  return nullptr;
}

// SDL falls back to an invisible offscreen window when it reaches no X or Wayland display;
// only a virtual driver asked for by name (tests, benchmarks) counts as a display.
bool DisplayReachable() {
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool is_virtual = std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
  return !is_virtual || SDL_GetHint(SDL_HINT_VIDEODRIVER) != nullptr;
}

void SetIcon(SDL_Window* window, int resource_id) {
  if (resource_id == 0) return;
  SDL_Surface* icon = IconPicture(resource_id);
  if (!icon) {
    Diagnose("no window icon: resource %d is not a picture of the program", resource_id);
    return;
  }
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}

}  // namespace

SDL_Surface* IconPicture(int resource_id) {
  const Resource* resource = FindResource(resource_id);
  SDL_Surface* icon =
      resource ? SDL_LoadBMP_RW(SDL_RWFromConstMem(resource->bytes, static_cast<int>(resource->size)), 1) : nullptr;
  // The icon's pure green background is left out, as in every picture of the game.
  if (icon) SDL_SetColorKey(icon, SDL_TRUE, SDL_MapRGB(icon->format, 0, 255, 0));
  return icon;
}

namespace {

// The OpenGL implementation behind a renderer that was just made, or null if it is not one.
const char* OpenGlRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(renderer, &info);
  if (std::strncmp(info.name, "opengl", 6) != 0) return nullptr;
  constexpr unsigned kGlRenderer = 0x1F01;
  using GetString = const unsigned char* (*)(unsigned);
  const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  return get_string ? reinterpret_cast<const char*>(get_string(kGlRenderer)) : nullptr;
}

bool IsSoftwareRasteriser(const char* gl_renderer) {
  return gl_renderer && (std::strstr(gl_renderer, "llvmpipe") || std::strstr(gl_renderer, "softpipe") ||
                         std::strstr(gl_renderer, "Software Rasterizer"));
}

// SDL's software renderer, writing to the window directly rather than through OpenGL.
SDL_Renderer* SoftwareRenderer(SDL_Window* window) {
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// A hardware-accelerated renderer where there is one. Where the only "accelerated" one is an
// OpenGL software rasteriser, SDL's own software renderer is several times cheaper. Vsync is
// asked for only where the display runs at the game's rate, to avoid tearing; the game's own
// clock sets its pace.
SDL_Renderer* CreateRenderer(SDL_Window* window) {
  const char* video_driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
  SDL_Renderer* renderer = nullptr;
  bool vsync = false;
  char passed_over[160] = "";
  if (asked || std::strcmp(video_driver, "dummy") == 0) {
    if (asked && std::strcmp(asked, "software") == 0) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    renderer = SDL_CreateRenderer(window, -1, 0);
  } else if (!AcceleratedRendererWorthTrying()) {
    std::snprintf(passed_over, sizeof passed_over, " (no GPU for OpenGL)");
    renderer = SoftwareRenderer(window);
  } else {
    SDL_DisplayMode mode;
    vsync = SDL_GetDesktopDisplayMode(SDL_GetWindowDisplayIndex(window), &mode) == 0 &&
            std::abs(mode.refresh_rate - backend.frames_per_second) <= 1;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    const char* gl_renderer = renderer ? OpenGlRenderer(renderer) : nullptr;
    if (IsSoftwareRasteriser(gl_renderer)) {
      std::snprintf(passed_over, sizeof passed_over, " (OpenGL runs on %s, a software rasteriser)", gl_renderer);
      SDL_DestroyRenderer(renderer);
      renderer = nullptr;
    }
    if (!renderer) {
      renderer = SoftwareRenderer(window);
      vsync = false;
    }
  }
  if (renderer) {
    SDL_RendererInfo info;
    SDL_GetRendererInfo(renderer, &info);
    Inform("renderer %s%s on the %s video driver%s", info.name, vsync ? " with vsync" : "", video_driver, passed_over);
  }
  return renderer;
}

// The back buffer is kept in the window's own pixel format where the renderer can draw into
// one: showing it is then a plain copy of rows, where a change of format (from ARGB to the
// window's XRGB, say) costs the software renderer a conversion of every pixel every frame. The
// game never reads the back buffer's alpha.
Uint32 BackBufferFormat() {
  const Uint32 window_format = SDL_GetWindowPixelFormat(backend.window);
  SDL_RendererInfo info;
  if (SDL_BYTESPERPIXEL(window_format) == 4 && !SDL_ISPIXELFORMAT_FOURCC(window_format) &&
      SDL_GetRendererInfo(backend.renderer, &info) == 0) {
    for (Uint32 format = 0; format < info.num_texture_formats; ++format) {
      if (info.texture_formats[format] == window_format) return window_format;
    }
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

// The window opens at the scale asked for, or else at the largest whole multiple of the field
// that fits the desktop where it opens.
int OpeningScaleOfWindow() {
  if (backend.options.scale > 0) return backend.options.scale;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return 1;
  return OpeningScale(usable.w, usable.h, backend.width, backend.height);
}

// The window's size in points: --scale's, else the size the player last gave it, else the
// opening scale's.
SDL_Point OpeningSize() {
  const Settings& settings = CurrentSettings();
  if (backend.options.scale <= 0 && settings.window_width > 0 && settings.window_height > 0) {
    return {settings.window_width, settings.window_height};
  }
  const int scale = OpeningScaleOfWindow();
  return {backend.width * scale, backend.height * scale};
}

// The player's choice (the command line's, else the settings'), else the game's.
bool OpensFullscreen() {
  switch (backend.options.window) {
    case WindowMode::kFullscreen: return true;
    case WindowMode::kWindow: return false;
    case WindowMode::kAsTheGameAsks: break;
  }
  return CurrentSettings().fullscreen || !backend.windowed;
}

// One line on what failed and why, and everything started so far undone.
int Fail(const char* what, const char* why) {
  Diagnose("%s: %s", what, why);
  platform::impl::ShutdownMedia();
  return -1;
}

}  // namespace
}  // namespace sdl_backend

namespace platform::impl {

using sdl_backend::backend;

void SetWindowIconResource(int resource_id) { backend.icon_resource = resource_id; }

void ChangeWindowMode(int windowed) { backend.windowed = windowed != 0; }

void SetWindowTitle(const char* title) { backend.title = title; }

void SetScreenMode(int width, int height, int /*color_bits: always 32 here*/, int refresh_rate) {
  backend.width = width;
  backend.height = height;
  if (refresh_rate > 0) backend.frames_per_second = refresh_rate;
}

int InitializeMedia() {
  using namespace sdl_backend;
  backend.focused = true;
  backend.closed = false;
  if (!TakeInstanceLock(backend.title)) return -1;
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video", SDL_GetError());
  if (!DisplayReachable()) return Fail("no display", "neither X11 nor Wayland could be reached");
  const SDL_Point size = OpeningSize();
  backend.window = SDL_CreateWindow(
      backend.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
      SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (OpensFullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
  if (!backend.window) return Fail("no window", SDL_GetError());
  if (OpensFullscreen()) SDL_ShowCursor(SDL_DISABLE);
  SetIcon(backend.window, backend.icon_resource);
  backend.renderer = CreateRenderer(backend.window);
  if (!backend.renderer) return Fail("no renderer", SDL_GetError());
  backend.back_buffer_format = BackBufferFormat();
  backend.back_buffer = SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_TARGET,
                                          backend.width, backend.height);
  if (!backend.back_buffer) return Fail("no back buffer", SDL_GetError());
  SDL_SetTextureBlendMode(backend.back_buffer, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(backend.back_buffer, SDL_ScaleModeNearest);
  backend.clip = {0, 0, backend.width, backend.height};
  SelectBackBuffer();
  SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, 255);
  SDL_RenderClear(backend.renderer);
  StartImages();
  StartText();
  StartSound();
  StartPads();
  StartInput();
  StartFrames();
  return 0;
}

void SelectDrawTarget(int /*target: kBackBuffer, the game's only one*/) { sdl_backend::SelectBackBuffer(); }

void ShutdownMedia() {
  using namespace sdl_backend;
  SaveChangedSettings();
  StopDisplay();
  StopPads();
  StopSound();
  StopText();
  StopImages();
  if (backend.back_buffer) SDL_DestroyTexture(backend.back_buffer);
  if (backend.renderer) SDL_DestroyRenderer(backend.renderer);
  if (backend.window) SDL_DestroyWindow(backend.window);
  backend.back_buffer = nullptr;
  backend.renderer = nullptr;
  backend.window = nullptr;
  SDL_Quit();
  ReleaseInstanceLock();
}

}  // namespace platform::impl
