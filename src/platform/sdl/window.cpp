// The window and start-up: settings recorded before the window exists, InitializeMedia with
// its one-copy lock, the size the window opens at, renderer choice and icon, ShutdownMedia, and
// the window raised when a second copy of the game asks.
#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "platform/common/backend.h"
#include "platform/common/field_scaling.h"
#include "platform/common/session.h"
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
int raise_requests = 0;
}  // namespace

namespace {

// A second copy's knock, as a message of its own: it ends the wait of a screen or a pause.
Uint32 knock_event = static_cast<Uint32>(-1);

void PostKnock() {
  SDL_Event event{};
  event.type = knock_event;
  SDL_PushEvent(&event);
}

}  // namespace

void RaiseWindowIfAsked() {
  if (!RaiseAsked()) return;
  ++raise_requests;
  Inform("the window was raised by a second copy of the game");
  if (!backend.window) return;
  if (SDL_GetWindowFlags(backend.window) & SDL_WINDOW_MINIMIZED) SDL_RestoreWindow(backend.window);
  SDL_RaiseWindow(backend.window);
}

int RaiseRequests() { return raise_requests; }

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
  // A renderer on a GPU converts nothing on the processor: one format for every texture, so that
  // one program draws them all (each program a GPU makes is a wait, the first time it is used).
  if (!backend.draws_on_the_processor) return SDL_PIXELFORMAT_ARGB8888;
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

// The desktop's usable area (panels and docks left out) where the window opens, in points;
// empty where SDL cannot tell.
SDL_Rect UsableDesktop() {
  SDL_Rect usable{0, 0, 0, 0};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return {0, 0, 0, 0};
  return usable;
}

// The window's decorations as SDL tells them, or nothing where it cannot. Before the window is
// shown, one without a title bar is one not framed yet (X11 tells the frame only once the
// window is mapped).
std::optional<Decorations> DecorationsTold(bool shown) {
  Decorations told{0, 0, 0, 0};
  if (SDL_GetWindowBordersSize(backend.window, &told.top, &told.left, &told.bottom, &told.right) != 0) {
    return std::nullopt;
  }
  if (!shown && told.top == 0) return std::nullopt;
  return told;
}

// The size the player last gave the window, where the settings keep one.
std::optional<Extent> RememberedSize() {
  const Settings& settings = CurrentSettings();
  if (settings.window_width <= 0 || settings.window_height <= 0) return std::nullopt;
  return Extent{settings.window_width, settings.window_height};
}

OpeningSize OpeningSizeOfWindow(const SDL_Rect& usable, const Decorations& decorations) {
  return OpeningSizeOf({usable.w, usable.h}, decorations, {backend.width, backend.height}, backend.options.scale,
                       RememberedSize());
}

// Where the window goes for its frame to be centred in the desktop's usable area (SDL centres it
// on the display where the usable area is unknown).
SDL_Point CentredOnDesktop(const SDL_Rect& usable, const Decorations& decorations, const OpeningSize& size) {
  if (usable.w <= 0 || usable.h <= 0) return {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED};
  const int free_across = usable.w - size.width - decorations.left - decorations.right;
  const int free_down = usable.h - size.height - decorations.top - decorations.bottom;
  return {usable.x + decorations.left + std::max(0, free_across / 2),
          usable.y + decorations.top + std::max(0, free_down / 2)};
}

// Sizes the window again, and centres it again with its frame.
void PlaceWindow(const SDL_Rect& usable, const Decorations& decorations, const OpeningSize& size) {
  SDL_SetWindowSize(backend.window, size.width, size.height);
  const SDL_Point at = CentredOnDesktop(usable, decorations, size);
  SDL_SetWindowPosition(backend.window, at.x, at.y);
}

// Once the window is shown the window manager has framed it, and SDL may now tell the frame.
// Where the frame reaches past the usable area (its title bar taller than assumed, or the
// position asked for taken as the frame's), the window is sized and centred again.
void KeepFrameOnDesktop(const SDL_Rect& usable) {
  const std::optional<Decorations> told = DecorationsTold(true);
  if (!told || usable.w <= 0 || usable.h <= 0) return;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  SDL_GetWindowPosition(backend.window, &x, &y);
  SDL_GetWindowSize(backend.window, &width, &height);
  const bool inside = x - told->left >= usable.x && y - told->top >= usable.y &&
                      x + width + told->right <= usable.x + usable.w &&
                      y + height + told->bottom <= usable.y + usable.h;
  if (!inside) PlaceWindow(usable, *told, OpeningSizeOfWindow(usable, *told));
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
  backend.raised_first_copy = false;
  switch (TakeInstanceLock(backend.title)) {
    case InstanceLock::kTaken: break;
    case InstanceLock::kHeldElsewhere:
      // The player wants the game they started: the copy already running shows itself.
      backend.raised_first_copy = AskFirstCopyToRaise(backend.title);
      if (backend.raised_first_copy) Inform("\"%s\" is already running: its window was raised", backend.title.c_str());
      return -1;
    case InstanceLock::kCannotBeTaken: return -1;
  }
  PrepareForDisplay();  // may set the environment: before any other thread reads it
  StartLookingForFont();
  LetThePageReadFrameCount(platform::WatchedGame().frame_count);
  // In a page SDL would give the browser a turn at every present and in SDL_Delay; the game gives
  // the page its turns itself (after each present, and where it waits: os/web/sleep.cpp) and calls
  // no SDL_Delay: the program then needs to be able to wait only where it calls its own waits.
  SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return Fail("no video", SDL_GetError());
  knock_event = SDL_RegisterEvents(1);
  if (knock_event != static_cast<Uint32>(-1)) HearKnocks(PostKnock);
  if (!DisplayReachable()) return Fail("no display", "neither X11 nor Wayland could be reached");
  // The window is made hidden, at the size and place that suit the decorations assumed, and
  // sized and placed again where SDL tells its decorations before it is shown.
  const SDL_Rect usable = UsableDesktop();
  OpeningSize size = OpeningSizeOfWindow(usable, kAssumedDecorations);
  const SDL_Point at = CentredOnDesktop(usable, kAssumedDecorations, size);
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                 (OpensFullscreen() ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  // Where the system scales the window's surface to the screen itself (the browser's page), the
  // window is a whole multiple of the field, sized by the system alone, in pixels.
  const int surface_factor = platform::FieldSurfaceFactor();
  if (surface_factor > 0) {
    size = {backend.width * surface_factor, backend.height * surface_factor, false};
    flags = SDL_WINDOW_HIDDEN;
  }
  backend.window = SDL_CreateWindow(backend.title.c_str(), at.x, at.y, size.width, size.height, flags);
  if (!backend.window) return Fail("no window", SDL_GetError());
  SetIcon(backend.window, backend.icon_resource);
  const std::optional<Decorations> told = DecorationsTold(false);
  if (told && !OpensFullscreen() && surface_factor == 0) {
    size = OpeningSizeOfWindow(usable, *told);
    PlaceWindow(usable, *told, size);
  }
  if (size.scale_refused) {
    Inform("--scale %d does not fit the desktop's usable %d x %d: the window opens at %d x %d", backend.options.scale,
           usable.w, usable.h, size.width, size.height);
  }
  SDL_ShowWindow(backend.window);
  if (OpensFullscreen()) {
    SDL_ShowCursor(SDL_DISABLE);
  } else {
    KeepFrameOnDesktop(usable);
  }
  backend.renderer = CreateRenderer(backend.window);
  if (!backend.renderer) return Fail("no renderer", SDL_GetError());
  {
    SDL_RendererInfo info;
    backend.draws_on_the_processor =
        SDL_GetRendererInfo(backend.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  }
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
  StopFrames();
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
