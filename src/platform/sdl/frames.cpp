// Frames and messages: clearing, presenting at the game's pace, the message pump and waits.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/frame_pacer.h"
#include "platform/common/replay_file.h"
#include "platform/common/session.h"
#include "platform/common/settings.h"
#include "platform/os/sleep.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

// Far more than the game draws in a frame: every actor of the four tables, the angel, the
// backdrop's strips and the texts with their outlines come to under 200.
constexpr std::size_t kMostCopiesInAFrame = 512;

// Where a renderer on a GPU copies each texture once (CopyOnceUnseen): as small as will do, the
// copies are cut to it.
SDL_Texture* unseen_copies = nullptr;
constexpr int kUnseenCopiesSide = 16;

SDL_Color clear_colour{0, 0, 0, 255};
bool clear_pending = false;
SDL_Color pending_clear_colour{0, 0, 0, 255};
FramePacer pacer(1, 1);
bool pacing = true;

void (*pause_watcher)() = nullptr;
bool waited_since_pump = true;       // a frame's wait or a screen's wait came since the last pump
int frames_hurried = 0;              // frames of a replay watched fast
long frames_dropped = 0;             // frames of play not drawn, to keep time
std::uint8_t keys_at_last_pump = 0;  // the game's keys as the last pump left them

std::uint64_t TicksOf(double seconds) {
  return static_cast<std::uint64_t>(seconds * static_cast<double>(SDL_GetPerformanceFrequency()));
}

// Sleeps until the deadline. A sleep wakes a little late (tens of microseconds here), far less
// than the frame's slack; spinning to be closer would cost more CPU than the drawing does.
void WaitUntil(std::uint64_t deadline) {
  waited_since_pump = true;
  for (std::uint64_t now = SDL_GetPerformanceCounter(); now < deadline; now = SDL_GetPerformanceCounter()) {
    const double seconds = static_cast<double>(deadline - now) / static_cast<double>(SDL_GetPerformanceFrequency());
    platform::SleepFor(seconds);
  }
}

void HandleEvent(const SDL_Event& event) {
  // A tap the platform took is not also the Return the page makes of every tap on the field.
  if (backend.tap_taken && event.type == SDL_KEYDOWN &&
      (event.key.keysym.sym == SDLK_RETURN || event.key.keysym.sym == SDLK_KP_ENTER)) {
    backend.tap_taken = false;
    return;
  }
  if (OptionsScreenTakes(event)) return;
  if (BoardOfferTakes(event)) return;
  // Escape in play pauses, as in most games, and goes on again, as P does (the game reads Escape
  // only on its screens: in play it never sees it, and what it computes is the same).
  if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE && (backend.in_play || backend.pause_asked)) {
    if (!event.key.repeat) backend.pause_asked = !backend.pause_asked;
    return;
  }
  switch (event.type) {
    case SDL_QUIT: backend.closed = true; break;
    case SDL_WINDOWEVENT:
      switch (event.window.event) {
        case SDL_WINDOWEVENT_CLOSE: backend.closed = true; break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          backend.focused = true;
          backend.background_play = false;
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          backend.focused = false;
          backend.background_play = false;
          break;
        case SDL_WINDOWEVENT_RESIZED:  // by the player: the next start opens at that size
          if (!Fullscreen()) {
            const int width = event.window.data1;
            const int height = event.window.data2;
            ChangeSettings([=](Settings& settings) {
              settings.window_width = width;
              settings.window_height = height;
            });
          }
          ShowBackBuffer();
          break;
        case SDL_WINDOWEVENT_EXPOSED:       // the last frame is shown again where it was covered,
        case SDL_WINDOWEVENT_SIZE_CHANGED:  // or scaled to the window's new size
          ShowBackBuffer();
          break;
      }
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: HandleKeyEvent(event.key); break;
    case SDL_FINGERDOWN: TouchSeen(); break;
    case SDL_CONTROLLERDEVICEADDED:
    case SDL_CONTROLLERDEVICEREMOVED:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    case SDL_CONTROLLERAXISMOTION: HandlePadEvent(event); break;
  }
}

// Paused by the player, or with the window in the background (unless the pad's Start went on).
bool StandsStill() { return backend.pause_asked || OptionsOpen() || (!backend.focused && !backend.background_play); }

// Handles every message waiting: the window's, the keyboard's and the gamepads'. Standing still,
// only until the message that ends it: those after it (a key pressed as soon as the window has
// the focus again) wait for the next pump, so that they are not forgotten with the
// presses made while the game stood still.
void HandleEvents(bool standing_still = false) {
  SDL_Event event;
  FollowSurfaceSize();
  SDL_PumpEvents();
  // Every message there is now, not only those before SDL's last mark of a poll cycle.
  while (!backend.closed && !(standing_still && !StandsStill()) &&
         SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
    HandleEvent(event);
  }
  backend.tap_taken = false;
  // The screens present nothing while they wait: what the backend shows over the field comes
  // and goes by itself.
  if (OverlaysChanged()) ShowBackBuffer();
  RaiseWindowIfAsked();
}

// Sleeps until a message comes (the player's, the window's or the page's, a second copy's knock),
// until what is shown over the field is due to come or go, or until the performance counter
// reaches `until` (0: no end); a second at most, so that a message the system failed to wake the
// game for (none should) is seen all the same. The message is left for HandleEvents. Nothing
// else wakes the game meanwhile: waiting costs nothing.
void WaitForMessage(std::uint64_t until = 0) {
  constexpr int kLongestSleep = 1000;  // milliseconds
  waited_since_pump = true;
  SDL_PumpEvents();
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return;
  int milliseconds = -1;  // no end
  if (until != 0) {
    const std::uint64_t now = SDL_GetPerformanceCounter();
    const std::uint64_t left = until > now ? until - now : 0;
    milliseconds = static_cast<int>((left * 1000 + SDL_GetPerformanceFrequency() - 1) / SDL_GetPerformanceFrequency());
  }
  const int overlays = OverlaysChangeIn();
  if (overlays >= 0 && (milliseconds < 0 || overlays < milliseconds)) milliseconds = overlays;
  if (milliseconds < 0 || milliseconds > kLongestSleep) milliseconds = kLongestSleep;
  if (milliseconds == 0) return;
  // The system's own wait where SDL's would poll (the browser's page), else SDL's.
  if (!platform::SleepUntilMessage(milliseconds)) SDL_WaitEventTimeout(nullptr, milliseconds);
}

// The game stands still inside its pump until the player resumes (the same key again) and the
// window has the focus, or until the window is closed: no frame runs, the sound waits where
// it was, and the window shows the last frame dimmed with "PAUSE" over it.
void StandStill() {
  backend.paused = true;
  PauseSound(true);
  ShowBackBuffer();
  SaveChangedSettings();  // standing still, the game has time for it
  if (pause_watcher) pause_watcher();
  // A second copy's knock comes as a message too.
  while (!backend.closed && StandsStill()) {
    WaitForMessage();
    HandleEvents(true);
  }
  backend.paused = false;
  backend.pause_asked = false;
  ForgetPresses();
  pacer.Restart();             // the frames go on from now, none dropped to make up for the time stood still
  if (backend.closed) return;  // the game ends as it stands
  PauseSound(false);
  ShowBackBuffer();
}

}  // namespace

void StartFrames() {
  pacer = FramePacer(SDL_GetPerformanceFrequency(), backend.frames_per_second);
  clear_pending = false;
  backend.pause_asked = false;
  backend.paused = false;
  backend.background_play = false;
}

void StopFrames() {
  if (unseen_copies) SDL_DestroyTexture(unseen_copies);
  unseen_copies = nullptr;
  if (frames_dropped > 0) Inform("%ld frames of play were not drawn, to keep time", frames_dropped);
  frames_dropped = 0;
}

void WatchPause(void (*watcher)()) { pause_watcher = watcher; }

void SelectBackBuffer() {
  if (!backend.renderer) return;
  SDL_SetRenderTarget(backend.renderer, backend.back_buffer);
  SDL_RenderSetClipRect(backend.renderer, &backend.clip);
}

void SettleClear(bool hidden) {
  if (!clear_pending) return;
  clear_pending = false;
  if (hidden || !backend.renderer) return;
  const SDL_Color& colour = pending_clear_colour;
  SDL_SetRenderDrawColor(backend.renderer, colour.r, colour.g, colour.b, 255);
  SDL_RenderClear(backend.renderer);  // ignores the clip rectangle
}

namespace {

void Copy(const std::vector<SDL_Texture*>& textures, bool tinted) {
  for (SDL_Texture* texture : textures) {
    SDL_Rect to{0, 0, 0, 0};
    SDL_QueryTexture(texture, nullptr, nullptr, &to.w, &to.h);
    if (tinted) SDL_SetTextureColorMod(texture, 0, 0, 0);  // every glyph is drawn tinted
    SDL_RenderCopy(backend.renderer, texture, nullptr, &to);
  }
  // SDL's queue of drawing commands grows to the most a frame has held; it is grown here, once,
  // beyond what any frame of the game holds, with copies of a single pixel.
  const SDL_Rect pixel{0, 0, 1, 1};
  for (std::size_t copies = textures.size(); copies < kMostCopiesInAFrame; ++copies) {
    SDL_RenderCopy(backend.renderer, textures.front(), &pixel, &pixel);
  }
}

}  // namespace

void CopyOnceUnseen(const std::vector<SDL_Texture*>& textures, bool tinted) {
  if (!backend.renderer || !backend.back_buffer || textures.empty()) return;
  if (!backend.draws_on_the_processor) {
    if (!unseen_copies) {
      unseen_copies = SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_TARGET,
                                        kUnseenCopiesSide, kUnseenCopiesSide);
    }
    if (unseen_copies && SDL_SetRenderTarget(backend.renderer, unseen_copies) == 0) {
      Copy(textures, tinted);
      SelectBackBuffer();
      return;
    }
  }
  SelectBackBuffer();
  SettleClear();
  // Only the corner the copies cover is kept and put back: for a sheet of sprites, a few
  // kilobytes rather than the whole back buffer.
  SDL_Rect covered{0, 0, 1, 1};
  for (SDL_Texture* texture : textures) {
    int width = 0;
    int height = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &width, &height);
    covered.w = std::min(backend.width, std::max(covered.w, width));
    covered.h = std::min(backend.height, std::max(covered.h, height));
  }
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(covered.w) * covered.h);
  const int pitch = covered.w * 4;
  if (SDL_RenderReadPixels(backend.renderer, &covered, backend.back_buffer_format, kept.data(), pitch) != 0) return;
  SDL_RenderSetClipRect(backend.renderer, nullptr);
  Copy(textures, tinted);
  // The corner is put back by drawing it: the back buffer is a target, and uploading pixels into
  // a target is not drawn through by every renderer (Direct3D keeps them aside and, at the next
  // use of the texture, lays them over all that was drawn since).
  SDL_Texture* corner =
      SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_STATIC, covered.w, covered.h);
  if (corner) {
    SDL_SetTextureBlendMode(corner, SDL_BLENDMODE_NONE);
    SDL_UpdateTexture(corner, nullptr, kept.data(), pitch);
    SDL_RenderCopy(backend.renderer, corner, nullptr, &covered);
    SDL_DestroyTexture(corner);  // SDL draws what is queued with it first
  }
  SelectBackBuffer();
}

void SetFramePacing(bool on) { pacing = on; }

std::vector<std::uint32_t> ReadBackBuffer() {
  SettleClear();
  std::vector<std::uint32_t> pixels(static_cast<std::size_t>(backend.width) * backend.height);
  SDL_RenderReadPixels(backend.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), backend.width * 4);
  for (std::uint32_t& pixel : pixels) pixel &= 0xFFFFFF;
  return pixels;
}

}  // namespace sdl_backend

namespace platform::impl {

using sdl_backend::backend;

void SetClearColor(int red, int green, int blue) {
  sdl_backend::clear_colour = {static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 255};
}

void ClearDrawTarget() {
  sdl_backend::clear_pending = true;  // made by SettleClear, if ever seen
  sdl_backend::pending_clear_colour = sdl_backend::clear_colour;
}

void PresentFrame(bool drawn) {
  using namespace sdl_backend;
  if (!backend.renderer) return;
  // Watching a replay with Tab held, only every fourth frame waits for its moment: four times
  // as fast.
  constexpr int kFastForward = 4;
  const bool hurried = WatchingReplay() && FastForwardHeld() && ++frames_hurried % kFastForward != 0;
  if (!drawn) {
    // A frame dropped to keep time: late already, it neither waits nor shows; its moment passes.
    ++frames_dropped;
    if (pacing && !hurried) pacer.Deadline(SDL_GetPerformanceCounter());
    return;
  }
  SDL_RenderFlush(backend.renderer);  // the drawing is done before the wait, not after it
  if (pacing && !hurried) WaitUntil(pacer.Deadline(SDL_GetPerformanceCounter()));
  ShowBackBuffer();
  if (PicturesPending() || SoundsPending()) platform::LetTheFrameShow();
  FirstFrameShown();
  FinishPendingPictures();
  FinishPendingSounds();
  FinishPendingGlyphs();
  DecodeAhead();
  QuitUnusedAudio();
}

bool DrawsComingFrame() {
  using namespace sdl_backend;
  return !pacing || !backend.renderer || pacer.DrawsFrame(SDL_GetPerformanceCounter());
}

std::uint8_t PumpMessages(bool in_play) {
  using namespace sdl_backend;
  // On a screen (the title, the instructions, the ending) the game only looks for a key: it sleeps
  // here until a message comes. Not when a key of the game was down at the last pump (the screen
  // may have just been left by it, and this pump be play's first, whose frame count has not moved
  // yet), nor when one is down or was pressed since (during a screen's wait), nor when a pause was
  // asked for meanwhile; nor while a replay is watched, which plays on by itself.
  const std::uint8_t game_keys = pump_state::kAll & ~pump_state::kClosed;
  const bool keys_waiting = ((keys_at_last_pump | LiveKeys(in_play)) & game_keys) != 0;
  if (!in_play && !WatchingReplay() && !keys_waiting && !backend.closed && !backend.pause_asked && !StandsStill()) {
    WaitForMessage();
  }
  if (!waited_since_pump) platform::LetTheSystemRun();
  waited_since_pump = false;
  backend.in_play = in_play;
  HandleEvents();
  if (PadAsksPause(in_play)) backend.pause_asked = true;
  // Paused, or while the window is in the background, the game stands still.
  if (!backend.closed && StandsStill()) StandStill();
  return LiveKeys(in_play) | (backend.closed ? pump_state::kClosed : 0);
}

void PumpTaken(std::uint8_t state) {
  using namespace sdl_backend;
  keys_at_last_pump = state;
  ForgetPresses();
  backend.closed = backend.closed || (state & pump_state::kClosed);
}

void HoldAtReplayEnd() {
  using namespace sdl_backend;
  ForgetPresses();
  ShowBackBuffer();
  while (!backend.closed) {
    WaitForMessage();
    HandleEvents();
    if (LiveKeys(false) & pump_state::kReturn) break;
  }
}

void WaitMilliseconds(int milliseconds) {
  using namespace sdl_backend;
  const std::uint64_t end = SDL_GetPerformanceCounter() + TicksOf(milliseconds / 1000.0);
  if (milliseconds > 4) {
    // The window stays responsive until 4 ms before the end, each message handled as it comes;
    // once it is closed the wait goes on.
    const std::uint64_t pump_until = end - TicksOf(0.004);
    while (SDL_GetPerformanceCounter() < pump_until && !backend.closed) {
      WaitForMessage(pump_until);
      HandleEvents();
    }
  }
  WaitUntil(end);
}

}  // namespace platform::impl
