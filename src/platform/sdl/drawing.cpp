// Drawing on the back buffer: colours, the clip rectangle, images and rectangles.
#include <SDL.h>

#include <cmath>
#include <cstdint>

#include "platform/common/backend.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetDrawColour(std::uint32_t colour) {
  SDL_SetRenderDrawColor(sdl_backend::backend.renderer, (colour >> 16) & 0xFF, (colour >> 8) & 0xFF, colour & 0xFF,
                         255);
}

// Transparency 1 leaves the keyed (alpha 0) pixels out; 0 copies every pixel as it is.
void SetTransparency(const sdl_backend::Image& image, const sdl_backend::Strip& strip, int transparent) {
  SDL_SetTextureBlendMode(strip.texture, sdl_backend::BlendModeOf(image, transparent));
}

// Whether the image drawn at (x, y) leaves no pixel of the back buffer as it was: opaque,
// whole, over all of it, with nothing clipped.
bool HidesBackBuffer(const sdl_backend::Image& image, int x, int y, int transparent) {
  const sdl_backend::Backend& backend = sdl_backend::backend;
  const SDL_Rect whole{0, 0, backend.width, backend.height};
  const bool complete = !image.strips.empty() && image.strips.back().top + image.strips.back().height == image.height;
  return complete && sdl_backend::BlendModeOf(image, transparent) == SDL_BLENDMODE_NONE &&
         SDL_RectEquals(&backend.clip, &whole) && x <= 0 && y <= 0 && x + image.width >= backend.width &&
         y + image.height >= backend.height;
}

// The rows of the image drawn at height y that the clip rectangle lets show, for a tall picture
// whose strips are decoded as they come into view.
void ShowVisibleRows(const sdl_backend::Image& image, int y) {
  if (image.tall < 0) return;
  const SDL_Rect& clip = sdl_backend::backend.clip;
  sdl_backend::ShowRows(image, clip.y - y, clip.y + clip.h - y);
}

// The image with its top-left corner at (x, y), unscaled.
void Copy(const sdl_backend::Image& image, int x, int y, int transparent) {
  sdl_backend::SettleClear(HidesBackBuffer(image, x, y, transparent));
  ShowVisibleRows(image, y);
  for (const sdl_backend::Strip& strip : image.strips) {
    if (!strip.texture) continue;  // a strip of a tall picture, out of view
    SetTransparency(image, strip, transparent);
    const SDL_Rect from{0, 0, image.width, strip.height};
    const SDL_Rect to{x, y + strip.top, image.width, strip.height};
    SDL_RenderCopy(sdl_backend::backend.renderer, strip.texture, &from, &to);
  }
}

}  // namespace

namespace platform::impl {

using sdl_backend::backend;

void SetClipRect(int left, int top, int right, int bottom) {
  const SDL_Rect whole{0, 0, backend.width, backend.height};
  const SDL_Rect asked{left, top, right - left, bottom - top};
  if (!SDL_IntersectRect(&whole, &asked, &backend.clip)) backend.clip = {0, 0, 0, 0};
  if (backend.renderer) SDL_RenderSetClipRect(backend.renderer, &backend.clip);
}

void DrawImage(int x, int y, int image, int transparent) {
  if (const sdl_backend::Image* drawn = sdl_backend::FindImage(image)) Copy(*drawn, x, y, transparent);
}

// Scaled and turned about the image's centre, which lands on (x, y); each strip turns about
// that same centre.
void DrawImageRotated(int x, int y, double scale, double angle, int image, int transparent, int mirror) {
  const sdl_backend::Image* drawn = sdl_backend::FindImage(image);
  if (!drawn) return;
  const double width = drawn->width * scale;
  const double height = drawn->height * scale;
  // Unturned, unscaled and on whole pixels, as the game draws every sprite, it is a plain copy:
  // SDL's software renderer would otherwise make a scratch picture for sprites at the edges.
  if (scale == 1.0 && angle == 0.0 && !mirror && drawn->width % 2 == 0 && drawn->height % 2 == 0) {
    Copy(*drawn, x - drawn->width / 2, y - drawn->height / 2, transparent);
    return;
  }
  sdl_backend::SettleClear();
  if (drawn->tall >= 0) sdl_backend::ShowRows(*drawn, 0, drawn->height);  // turned, any row may show
  const double degrees = angle * 180.0 / kPi;
  for (const sdl_backend::Strip& strip : drawn->strips) {
    if (!strip.texture) continue;
    SetTransparency(*drawn, strip, transparent);
    const SDL_Rect from{0, 0, drawn->width, strip.height};
    const double strip_top = strip.top * scale;
    const SDL_FRect to{static_cast<float>(x - width / 2), static_cast<float>(y - height / 2 + strip_top),
                       static_cast<float>(width), static_cast<float>(strip.height * scale)};
    const SDL_FPoint centre{static_cast<float>(width / 2), static_cast<float>(height / 2 - strip_top)};
    SDL_RenderCopyExF(backend.renderer, strip.texture, &from, &to, degrees, &centre,
                      mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
}

// From (left, top) to (right, bottom), right and bottom excluded.
void DrawRectangle(int left, int top, int right, int bottom, std::uint32_t color, int filled) {
  if (!backend.renderer) return;
  sdl_backend::SettleClear();
  SetDrawColour(color);
  const SDL_Rect box{left, top, right - left, bottom - top};
  if (filled) {
    SDL_RenderFillRect(backend.renderer, &box);
  } else {
    SDL_RenderDrawRect(backend.renderer, &box);
  }
}

}  // namespace platform::impl
