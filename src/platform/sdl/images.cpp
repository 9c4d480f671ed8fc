// Images: loading BMP and JPEG files with the colour key in force, cutting sheets into tiles,
// and the table of loaded images that handles name.
#include <SDL.h>
#include <SDL_image.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/data_folder.h"
#include "platform/sdl/session.h"

namespace sdl_backend {
namespace {

// No renderer's limit is trusted beyond this; every tall picture takes the same path.
constexpr int kMostRowsPerStrip = 4096;

std::optional<SDL_Color> colour_key;
std::vector<Image> images;
int rows_per_strip = kMostRowsPerStrip;

// The file as 32-bit ARGB pixels, with the pixels of exactly the colour key made
// transparent (alpha 0, colour kept: drawn without transparency they show as they are).
SDL_Surface* LoadPicture(const char* name) {
  const char* path = DataPath(name);
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) {
    Diagnose("cannot load %s: %s", path, IMG_GetError());
    return nullptr;
  }
  SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!picture) {
    Diagnose("cannot convert %s: %s", path, SDL_GetError());
    return nullptr;
  }
  if (colour_key) {
    const std::uint32_t key = (colour_key->r << 16) | (colour_key->g << 8) | colour_key->b;
    for (int y = 0; y < picture->h; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(picture->pixels) + y * picture->pitch);
      for (int x = 0; x < picture->w; ++x) {
        if ((row[x] & 0xFFFFFF) == key) row[x] = key;
      }
    }
  }
  return picture;
}

// A new image of the part `area` of the picture, which must lie inside it; its handle. A
// verified session holds no pictures: its images have the size and handle, but no pixels.
int AddImage(const SDL_Surface& picture, const SDL_Rect& area) {
  Image image{area.w, area.h, {}};
  if (Headless()) {
    images.push_back(std::move(image));
    return static_cast<int>(images.size()) - 1;
  }
  for (int top = 0; top < area.h; top += rows_per_strip) {
    const int height = std::min(rows_per_strip, area.h - top);
    SDL_Texture* texture =
        SDL_CreateTexture(backend.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, height);
    if (!texture) {
      Diagnose("cannot hold a picture of %d x %d: %s", area.w, height, SDL_GetError());
      break;
    }
    const auto* first = static_cast<const Uint8*>(picture.pixels) + (area.y + top) * picture.pitch + area.x * 4;
    SDL_UpdateTexture(texture, nullptr, first, picture.pitch);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // blending keyed edges would tint them green
    image.strips.push_back({texture, top, height});
  }
  images.push_back(std::move(image));
  return static_cast<int>(images.size()) - 1;
}

}  // namespace

const Image* FindImage(int handle) {
  if (handle < 0 || handle >= static_cast<int>(images.size())) return nullptr;
  return &images[static_cast<std::size_t>(handle)];
}

void StartImages() {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(backend.renderer, &info);
  rows_per_strip = info.max_texture_height > 0 ? std::min(info.max_texture_height, kMostRowsPerStrip)
                                               : kMostRowsPerStrip;
}

void StopImages() {
  for (const Image& image : images) {
    for (const Strip& strip : image.strips) SDL_DestroyTexture(strip.texture);
  }
  images.clear();
  colour_key.reset();
}

}  // namespace sdl_backend

void SetColorKey(int red, int green, int blue) {
  sdl_backend::NoteCall(sdl_backend::Call::kSetColorKey, red, green, blue);
  sdl_backend::colour_key = SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 255};
}

int LoadImageFile(const char* path, int option /*always 0*/) {
  using namespace sdl_backend;
  NoteCall(Call::kLoadImageFile, path, option);
  if (Headless()) {
    // Not decoded: a readable file stands for a whole picture.
    if (access(DataPath(path), R_OK) != 0) return -1;
    return AddImage(SDL_Surface{}, {0, 0, 0, 0});
  }
  SDL_Surface* picture = LoadPicture(path);
  if (!picture) return -1;
  const int handle = AddImage(*picture, {0, 0, picture->w, picture->h});
  SDL_FreeSurface(picture);
  return handle;
}

// Tiles are cut row by row from the top, left to right within a row.
void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int option /*always 0*/) {
  using namespace sdl_backend;
  NoteCall(Call::kLoadImageTiles, path, tile_count, columns, rows, tile_width, tile_height, option);
  SDL_Surface* sheet = LoadPicture(path);
  const SDL_Rect whole = sheet ? SDL_Rect{0, 0, sheet->w, sheet->h} : SDL_Rect{};
  for (int i = 0; i < tile_count; ++i) {
    handles[i] = -1;
    if (!sheet || i >= columns * rows) continue;
    const SDL_Rect tile{i % columns * tile_width, i / columns * tile_height, tile_width, tile_height};
    SDL_Rect inside;
    if (SDL_IntersectRect(&tile, &whole, &inside) && SDL_RectEquals(&inside, &tile)) {
      handles[i] = AddImage(*sheet, tile);
    }
  }
  SDL_FreeSurface(sheet);
}
