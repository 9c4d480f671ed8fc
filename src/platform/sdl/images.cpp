// Images: loading BMP and JPEG files with the colour key in force, cutting sheets into tiles,
// and the table of loaded images that handles name.
#include <SDL.h>
#include <SDL_image.h>
#ifdef VOLUKIRA_LIBJPEG
#include <jpeglib.h>
#endif

#include <algorithm>
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/data_folder.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"

namespace sdl_backend {
namespace {

// No renderer's limit is trusted beyond this; every tall picture takes the same path.
constexpr int kMostRowsPerStrip = 4096;

std::optional<SDL_Color> colour_key;
std::vector<Image> images;
int rows_per_strip = kMostRowsPerStrip;

// A picture whose handle was given at its load and whose pixels come later: after the first
// frame is shown, or when it is first drawn, whichever comes first. Only the title is needed
// for the first frame; decoding the rest behind it lets the window show at once.
struct PendingPicture {
  int handle;
  std::string path;
  std::optional<SDL_Color> key;  // the colour key in force at the load
};
std::vector<PendingPicture> pending;

// The file as it decodes, in its own pixel format; null, with one line said, if it cannot be.
SDL_Surface* Decode(const char* path) {
  SDL_Surface* loaded = IMG_Load(path);
  if (!loaded) Diagnose("cannot load %s: %s", path, IMG_GetError());
  return loaded;
}

// Whether the file can be opened and starts as a picture the game reads.
bool LooksLikeAPicture(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) {
    Diagnose("cannot load %s: %s", path, SDL_GetError());
    return false;
  }
  const bool picture = IMG_isBMP(file) || IMG_isJPG(file) || IMG_isPNG(file);
  SDL_RWclose(file);
  if (!picture) Diagnose("cannot load %s: not a BMP, JPEG or PNG picture", path);
  return picture;
}

// Makes the pixels of exactly the colour key transparent (alpha 0, colour kept: drawn without
// transparency they show as they are). Whether any pixel of the rows can be seen through.
bool KeyRows(Uint8* pixels, int pitch, int width, int rows, const std::optional<SDL_Color>& key) {
  const std::uint32_t keyed = key ? (key->r << 16) | (key->g << 8) | key->b : 0;
  bool see_through = false;
  for (int y = 0; y < rows; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(pixels + y * pitch);
    for (int x = 0; x < width; ++x) {
      if (key && (row[x] & 0xFFFFFF) == keyed) row[x] = keyed;
      see_through = see_through || row[x] >> 24 != 0xFF;
    }
  }
  return see_through;
}

// The part `area` of the picture (which must lie inside it) as textures of 32-bit ARGB, strip
// by strip, with the pixels of exactly the colour key made transparent (alpha 0, colour kept:
// drawn without transparency they show as they are). Each strip is converted into one buffer
// of a strip's size, so that no copy of the whole picture is ever made.
Image MakeImage(const SDL_Surface& picture, const SDL_Rect& area, const std::optional<SDL_Color>& key) {
  Image image{area.w, area.h, {}};
  const int buffer_rows = std::min(rows_per_strip, area.h);
  SDL_Surface* buffer = SDL_CreateRGBSurfaceWithFormat(0, area.w, buffer_rows, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!buffer) {
    Diagnose("cannot hold a picture of %d x %d: %s", area.w, buffer_rows, SDL_GetError());
    return image;
  }
  for (int top = 0; top < area.h; top += rows_per_strip) {
    const int height = std::min(rows_per_strip, area.h - top);
    SDL_Rect from{area.x, area.y + top, area.w, height};
    SDL_Surface* source = const_cast<SDL_Surface*>(&picture);
    SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(source, &from, buffer, nullptr);
    image.see_through =
        KeyRows(static_cast<Uint8*>(buffer->pixels), buffer->pitch, area.w, height, key) || image.see_through;
    SDL_Texture* texture =
        SDL_CreateTexture(backend.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, area.w, height);
    if (!texture) {
      Diagnose("cannot hold a picture of %d x %d: %s", area.w, height, SDL_GetError());
      break;
    }
    SDL_UpdateTexture(texture, nullptr, buffer->pixels, buffer->pitch);
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);  // blending keyed edges would tint them green
    image.strips.push_back({texture, top, height});
  }
  SDL_FreeSurface(buffer);
  return image;
}

// Each picture is copied once as it is made (see CopyOnceUnseen).
void CopyImagesOnceUnseen(const std::vector<const Image*>& made) {
  std::vector<SDL_Texture*> textures;
  for (const Image* image : made) {
    for (const Strip& strip : image->strips) {
      SDL_SetTextureBlendMode(strip.texture, BlendModeOf(*image, kTransparent));
      textures.push_back(strip.texture);
    }
  }
  CopyOnceUnseen(textures, false);
}

int Keep(Image image) {
  images.push_back(std::move(image));
  return static_cast<int>(images.size()) - 1;
}

#ifdef VOLUKIRA_LIBJPEG
// The next `height` rows of the JPEG into the strip's texture, a band of rows at a time.
// Whether any of its pixels can be seen through.
bool FillStrip(jpeg_decompress_struct& decoder, SDL_Texture* texture, int width, int height,
               std::vector<std::uint32_t>& band, const std::optional<SDL_Color>& key) {
  bool see_through = false;
  const int band_rows = static_cast<int>(band.size()) / width;
  for (int done = 0; done < height;) {
    const int rows = std::min(band_rows, height - done);
    for (int row = 0; row < rows;) {
      JSAMPROW line = reinterpret_cast<JSAMPROW>(band.data() + static_cast<std::size_t>(row) * width);
      row += static_cast<int>(jpeg_read_scanlines(&decoder, &line, 1));
    }
    see_through = KeyRows(reinterpret_cast<Uint8*>(band.data()), width * 4, width, rows, key) || see_through;
    const SDL_Rect rows_of_strip{0, done, width, rows};
    SDL_UpdateTexture(texture, &rows_of_strip, band.data(), width * 4);
    done += rows;
  }
  return see_through;
}

// libjpeg reports a broken file by calling this, which must not return.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};
[[noreturn]] void LeaveJpeg(j_common_ptr decoder) { std::longjmp(reinterpret_cast<JpegError*>(decoder->err)->back, 1); }

// A JPEG decoded a band of rows at a time straight into its strips' textures, so that neither
// the whole picture nor a copy of a whole strip is ever held: the 640 x 15000 sky would
// otherwise take 29 MB for its decoding on top of its 38 MB of textures. Nothing for a file
// that is not a JPEG; an image without pixels, with one line said, for a broken one. `format`
// is ARGB8888 or RGB888, which hold the decoder's B, G, R, A bytes alike.
std::optional<Image> DecodeJpeg(const char* path, const std::optional<SDL_Color>& key, Uint32 format) {
  constexpr int kBandRows = 128;
  std::FILE* file = std::fopen(path, "rb");
  if (!file) return std::nullopt;
  unsigned char start[2] = {0, 0};
  const bool jpeg = std::fread(start, 1, 2, file) == 2 && start[0] == 0xFF && start[1] == 0xD8;
  if (!jpeg || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    return std::nullopt;
  }
  jpeg_decompress_struct decoder{};
  JpegError error{};
  decoder.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = LeaveJpeg;
  Image image{0, 0, {}};
  std::vector<std::uint32_t> band;
  if (setjmp(error.back) != 0) {
    char message[JMSG_LENGTH_MAX];
    error.manager.format_message(reinterpret_cast<j_common_ptr>(&decoder), message);
    Diagnose("cannot load %s: %s", path, message);
    jpeg_destroy_decompress(&decoder);
    std::fclose(file);
    for (const Strip& strip : image.strips) SDL_DestroyTexture(strip.texture);
    return Image{0, 0, {}};
  }
  jpeg_create_decompress(&decoder);
  jpeg_stdio_src(&decoder, file);
  jpeg_read_header(&decoder, TRUE);
  decoder.out_color_space = JCS_EXT_BGRA;  // in memory B, G, R, A: ARGB8888 on this machine
  jpeg_start_decompress(&decoder);
  image.width = static_cast<int>(decoder.output_width);
  image.height = static_cast<int>(decoder.output_height);
  band.resize(static_cast<std::size_t>(image.width) * kBandRows);
  for (int top = 0; top < image.height; top += rows_per_strip) {
    const int height = std::min(rows_per_strip, image.height - top);
    SDL_Texture* texture = SDL_CreateTexture(backend.renderer, format, SDL_TEXTUREACCESS_STATIC, image.width, height);
    if (!texture) {
      Diagnose("cannot hold a picture of %d x %d: %s", image.width, height, SDL_GetError());
      break;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    image.strips.push_back({texture, top, height});
    image.see_through = FillStrip(decoder, texture, image.width, height, band, key) || image.see_through;
  }
  jpeg_abort_decompress(&decoder);
  jpeg_destroy_decompress(&decoder);
  std::fclose(file);
  return image;
}

// A JPEG has no transparency of its own, so it is decoded in the back buffer's format where
// that is XRGB: drawing it (the sky, every frame) is then a plain copy of rows rather than a
// conversion of every pixel. One with pixels of exactly the colour key is decoded again with
// an alpha channel, so that they can be seen through.
std::optional<Image> DecodeJpeg(const char* path, const std::optional<SDL_Color>& key) {
  if (backend.back_buffer_format != SDL_PIXELFORMAT_RGB888) return DecodeJpeg(path, key, SDL_PIXELFORMAT_ARGB8888);
  std::optional<Image> opaque = DecodeJpeg(path, key, SDL_PIXELFORMAT_RGB888);
  if (!opaque || !opaque->see_through) return opaque;
  for (const Strip& strip : opaque->strips) SDL_DestroyTexture(strip.texture);
  return DecodeJpeg(path, key, SDL_PIXELFORMAT_ARGB8888);
}
#else
// Without libjpeg (the Windows and browser builds, whose SDL_image decodes JPEG itself) a JPEG is
// decoded whole like any other picture.
std::optional<Image> DecodeJpeg(const char*, const std::optional<SDL_Color>&) { return std::nullopt; }
#endif

void Complete(const PendingPicture& picture) {
  if (std::optional<Image> decoded = DecodeJpeg(picture.path.c_str(), picture.key)) {
    images[static_cast<std::size_t>(picture.handle)] = std::move(*decoded);
    return;
  }
  if (SDL_Surface* decoded = Decode(picture.path.c_str())) {
    images[static_cast<std::size_t>(picture.handle)] = MakeImage(*decoded, {0, 0, decoded->w, decoded->h}, picture.key);
    SDL_FreeSurface(decoded);
  }
}

}  // namespace

const Image* FindImage(int handle) {
  if (handle < 0 || handle >= static_cast<int>(images.size())) return nullptr;
  for (auto waiting = pending.begin(); waiting != pending.end(); ++waiting) {
    if (waiting->handle != handle) continue;
    const PendingPicture picture = std::move(*waiting);
    pending.erase(waiting);
    Complete(picture);
    CopyImagesOnceUnseen({&images[static_cast<std::size_t>(handle)]});
    break;
  }
  return &images[static_cast<std::size_t>(handle)];
}

void FinishPendingPictures() {
  if (pending.empty()) return;
  std::vector<const Image*> made;
  for (const PendingPicture& picture : pending) Complete(picture);
  for (const PendingPicture& picture : pending) made.push_back(&images[static_cast<std::size_t>(picture.handle)]);
  CopyImagesOnceUnseen(made);
  pending.clear();
  pending.shrink_to_fit();
}

void StartImages() {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(backend.renderer, &info);
  rows_per_strip =
      info.max_texture_height > 0 ? std::min(info.max_texture_height, kMostRowsPerStrip) : kMostRowsPerStrip;
}

void StopImages() {
  for (const Image& image : images) {
    for (const Strip& strip : image.strips) SDL_DestroyTexture(strip.texture);
  }
  images.clear();
  pending.clear();
  colour_key.reset();
}

}  // namespace sdl_backend

namespace platform::impl {

using namespace sdl_backend;

void SetColorKey(int red, int green, int blue) {
  colour_key = SDL_Color{static_cast<Uint8>(red), static_cast<Uint8>(green), static_cast<Uint8>(blue), 255};
}

int LoadImageFile(const char* path, int /*option: always 0*/) {
  if (!LooksLikeAPicture(DataPath(path))) return -1;
  const int handle = Keep(Image{0, 0, {}});
  // Without a renderer (a verified session draws nothing) the handle stands for the picture.
  if (backend.renderer) pending.push_back({handle, DataPath(path), colour_key});
  return handle;
}

// Tiles are cut row by row from the top, left to right within a row. Sheets are small and
// their size decides which tiles they hold, so they are decoded at once.
void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int /*option: always 0*/) {
  SDL_Surface* sheet = Decode(DataPath(path));
  const SDL_Rect whole = sheet ? SDL_Rect{0, 0, sheet->w, sheet->h} : SDL_Rect{};
  for (int i = 0; i < tile_count; ++i) {
    handles[i] = -1;
    if (!sheet || i >= columns * rows) continue;
    const SDL_Rect tile{i % columns * tile_width, i / columns * tile_height, tile_width, tile_height};
    SDL_Rect inside;
    if (SDL_IntersectRect(&tile, &whole, &inside) && SDL_RectEquals(&inside, &tile)) {
      handles[i] = Keep(backend.renderer ? MakeImage(*sheet, tile, colour_key) : Image{tile_width, tile_height, {}});
    }
  }
  SDL_FreeSurface(sheet);
  std::vector<const Image*> made;
  for (int i = 0; i < tile_count; ++i) {
    if (handles[i] >= 0) made.push_back(&images[static_cast<std::size_t>(handles[i])]);
  }
  CopyImagesOnceUnseen(made);
}

}  // namespace platform::impl
