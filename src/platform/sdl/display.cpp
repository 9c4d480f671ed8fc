// How the back buffer reaches the window: scaled as large as fits, crisp at any size, centred
// on black; full screen or in a window; and, while the game stands still, the pause picture.
#include <SDL.h>

#include <algorithm>
#include <cstdint>

#include "platform/common/field_scaling.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/test_access.h"

namespace sdl_backend {
namespace {

constexpr int kMostFactorWithoutLimit = 16;
constexpr Uint8 kPauseDimming = 150;  // the opacity of the black laid over the field while paused

// The field scaled up by a whole factor with nearest-neighbour, on its way to a window whose
// size is not a whole multiple of it.
SDL_Texture* enlarged = nullptr;
int enlarged_factor = 0;

// "PAUSE", made for the size the field is shown at.
SDL_Texture* pause_banner = nullptr;
int pause_banner_size = 0;

int LargestFactor() {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(backend.renderer, &info) != 0 || info.max_texture_width <= 0) return kMostFactorWithoutLimit;
  return std::max(1, std::min(info.max_texture_width / backend.width, info.max_texture_height / backend.height));
}

// The back buffer enlarged `factor` times, or null if there is no room for it.
SDL_Texture* Enlarged(int factor) {
  if (enlarged && enlarged_factor == factor) return enlarged;
  if (enlarged) SDL_DestroyTexture(enlarged);
  enlarged = SDL_CreateTexture(backend.renderer, backend.back_buffer_format, SDL_TEXTUREACCESS_TARGET,
                               backend.width * factor, backend.height * factor);
  enlarged_factor = enlarged ? factor : 0;
  if (!enlarged) {
    Diagnose("cannot scale the field by %d: %s; it is shown smoothed", factor, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(enlarged, SDL_BLENDMODE_NONE);
  SDL_SetTextureScaleMode(enlarged, SDL_ScaleModeLinear);
  return enlarged;
}

// Draws the back buffer into the rectangle on the window (the current target).
void DrawField(const FieldOnScreen& field) {
  const SDL_Rect to{field.x, field.y, field.width, field.height};
  SDL_Texture* enlarged_field = field.smooth && field.whole_factor > 1 ? Enlarged(field.whole_factor) : nullptr;
  if (enlarged_field) {
    SDL_SetTextureScaleMode(backend.back_buffer, SDL_ScaleModeNearest);
    SDL_SetRenderTarget(backend.renderer, enlarged_field);
    SDL_RenderCopy(backend.renderer, backend.back_buffer, nullptr, nullptr);
    SDL_SetRenderTarget(backend.renderer, nullptr);
    SDL_RenderCopy(backend.renderer, enlarged_field, nullptr, &to);
    return;
  }
  SDL_SetTextureScaleMode(backend.back_buffer, field.smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
  SDL_RenderCopy(backend.renderer, backend.back_buffer, nullptr, &to);
}

// The field dimmed, with "PAUSE" across its middle.
void DrawPause(const FieldOnScreen& field) {
  const SDL_Rect over{field.x, field.y, field.width, field.height};
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, kPauseDimming);
  SDL_RenderFillRect(backend.renderer, &over);
  SDL_SetRenderDrawBlendMode(backend.renderer, SDL_BLENDMODE_NONE);
  const int size = std::max(8, field.height / 9);
  if (!pause_banner || pause_banner_size != size) {
    if (pause_banner) SDL_DestroyTexture(pause_banner);
    pause_banner = MakeBanner("PAUSE", size);
    pause_banner_size = size;
  }
  int width = 0;
  int height = 0;
  if (!pause_banner || SDL_QueryTexture(pause_banner, nullptr, nullptr, &width, &height) != 0) return;
  const SDL_Rect banner{field.x + (field.width - width) / 2, field.y + (field.height - height) / 2, width, height};
  SDL_RenderCopy(backend.renderer, pause_banner, nullptr, &banner);
}

}  // namespace

void ShowBackBuffer() {
  if (!backend.renderer) return;
  SettleClear();
  SDL_SetRenderTarget(backend.renderer, nullptr);
  int output_width = 0;
  int output_height = 0;
  SDL_GetRendererOutputSize(backend.renderer, &output_width, &output_height);
  const FieldOnScreen field = PlaceField(output_width, output_height, backend.width, backend.height,
                                         backend.options.integer_scale, LargestFactor());
  // Black only where the field leaves bars; a field covering the window is drawn over all of it.
  if (field.x > 0 || field.y > 0 || field.width < output_width || field.height < output_height) {
    SDL_SetRenderDrawColor(backend.renderer, 0, 0, 0, 255);
    SDL_RenderClear(backend.renderer);
  }
  DrawField(field);
  if (backend.paused) DrawPause(field);
  SDL_RenderPresent(backend.renderer);
  SelectBackBuffer();
}

void SetFullscreen(bool on) {
  if (!backend.window) return;
  if (SDL_SetWindowFullscreen(backend.window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Diagnose("cannot %s full screen: %s", on ? "go" : "leave", SDL_GetError());
    return;
  }
  // The pointer is of no use to the game; in a window it stays for the window's own controls.
  SDL_ShowCursor(on ? SDL_DISABLE : SDL_ENABLE);
  ShowBackBuffer();
}

bool Fullscreen() { return backend.window && (SDL_GetWindowFlags(backend.window) & SDL_WINDOW_FULLSCREEN) != 0; }

WindowPicture ReadWindow() {
  WindowPicture picture;
  if (!backend.renderer) return picture;
  SDL_SetRenderTarget(backend.renderer, nullptr);
  SDL_GetRendererOutputSize(backend.renderer, &picture.width, &picture.height);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  SDL_RenderReadPixels(backend.renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, picture.pixels.data(), picture.width * 4);
  for (std::uint32_t& pixel : picture.pixels) pixel &= 0xFFFFFF;
  SelectBackBuffer();
  return picture;
}

SDL_Window* GameWindow() { return backend.window; }

void StopDisplay() {
  if (enlarged) SDL_DestroyTexture(enlarged);
  if (pause_banner) SDL_DestroyTexture(pause_banner);
  enlarged = nullptr;
  enlarged_factor = 0;
  pause_banner = nullptr;
  pause_banner_size = 0;
}

}  // namespace sdl_backend
