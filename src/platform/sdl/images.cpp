// Images: loading BMP and JPEG files with the colour key in force, cutting sheets into tiles,
// and the table of loaded images that handles name.
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/common/backend.h"
#include "platform/common/data_folder.h"
#include "platform/common/picture_size.h"
#include "platform/os/places.h"
#include "platform/platform.h"
#include "platform/sdl/backend_state.h"
#include "platform/sdl/jpeg_rows.h"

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

// A sheet of tiles whose handles were given at its load, from the size its header says; its pixels
// come as a picture's do.
struct PendingSheet {
  std::string path;
  std::optional<SDL_Color> key;
  std::vector<std::pair<int, SDL_Rect>> tiles;  // each handle, and where it lies on the sheet
};
std::vector<PendingSheet> pending_sheets;
// Pictures decoded as they were first drawn, before the first frame was shown, still to be copied
// once (CopyOnceUnseen).
std::vector<int> drawn_before_copied;

// The size a PNG or BMP file's header says; nothing for another kind, or a file that cannot be read.
std::optional<PictureSize> HeaderSize(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return std::nullopt;
  std::uint8_t start[kPictureSizeBytes] = {};
  const std::size_t read = SDL_RWread(file, start, 1, sizeof start);
  SDL_RWclose(file);
  return PictureSizeOf(start, read);
}

// Whether the file starts as a JPEG does (opened as SDL opens files: a path in any script).
bool IsJpeg(SDL_RWops* file) {
  std::uint8_t start[2] = {0, 0};
  const Sint64 at = SDL_RWtell(file);
  const bool jpeg = SDL_RWread(file, start, 1, 2) == 2 && StartsAsJpeg(start, 2);
  SDL_RWseek(file, at, RW_SEEK_SET);
  return jpeg;
}
bool IsJpeg(const char* path) {
  SDL_RWops* file = SDL_RWFromFile(path, "rb");
  if (!file) return false;
  const bool jpeg = IsJpeg(file);
  SDL_RWclose(file);
  return jpeg;
}

// A JPEG whole, as 32-bit ARGB; null, with one line said, if it cannot be.
SDL_Surface* DecodeJpegWhole(const char* path) {
  JpegRows rows;
  rows.path = path;
  SDL_Surface* made = nullptr;
  if (RestartJpeg(rows)) {
    made = SDL_CreateRGBSurfaceWithFormat(0, rows.width, rows.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!made) Diagnose("cannot hold a picture of %d x %d: %s", rows.width, rows.height, SDL_GetError());
  }
  for (int y = 0; made && y < rows.height; ++y) {
    if (!ReadJpegRows(rows, reinterpret_cast<std::uint32_t*>(static_cast<Uint8*>(made->pixels) + y * made->pitch), 1)) {
      SDL_FreeSurface(made);
      made = nullptr;
    }
  }
  CloseJpeg(rows);
  return made;
}

// The file as it decodes, in its own pixel format; null, with one line said, if it cannot be.
// JPEG is read by libjpeg on every system, the others by SDL_image.
SDL_Surface* Decode(const char* path) {
  if (IsJpeg(path)) return DecodeJpegWhole(path);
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
  const bool picture = IMG_isBMP(file) || IMG_isPNG(file) || IsJpeg(file);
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
      if (!strip.texture) continue;  // a strip of a tall picture, out of view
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

// The next `height` rows of the JPEG into the strip's texture, a band of rows at a time; false
// for a broken file. Whether any of its pixels can be seen through goes into `see_through`.
bool FillStrip(JpegRows& rows, SDL_Texture* texture, int height, std::vector<std::uint32_t>& band,
               const std::optional<SDL_Color>& key, bool& see_through) {
  const int width = rows.width;
  const int band_rows = static_cast<int>(band.size()) / width;
  for (int done = 0; done < height;) {
    const int count = std::min(band_rows, height - done);
    if (!ReadJpegRows(rows, band.data(), count)) return false;
    see_through = KeyRows(reinterpret_cast<Uint8*>(band.data()), width * 4, width, count, key) || see_through;
    const SDL_Rect rows_of_strip{0, done, width, count};
    SDL_UpdateTexture(texture, &rows_of_strip, band.data(), width * 4);
    done += count;
  }
  return true;
}

// A JPEG decoded a band of rows at a time straight into its strips' textures, so that neither
// the whole picture nor a copy of a whole strip is ever held. Nothing for a file that is not a
// JPEG; an image without pixels, with one line said, for a broken one. `format` is ARGB8888 or
// RGB888, which hold the decoder's B, G, R, A bytes alike.
std::optional<Image> DecodeJpeg(const char* path, const std::optional<SDL_Color>& key, Uint32 format) {
  constexpr int kBandRows = 128;
  if (!IsJpeg(path)) return std::nullopt;
  JpegRows rows;
  rows.path = path;
  Image image{0, 0, {}};
  if (!RestartJpeg(rows)) {
    CloseJpeg(rows);
    return image;
  }
  image.width = rows.width;
  image.height = rows.height;
  std::vector<std::uint32_t> band(static_cast<std::size_t>(image.width) * kBandRows);
  for (int top = 0; top < image.height && !rows.broken; top += rows_per_strip) {
    const int height = std::min(rows_per_strip, image.height - top);
    SDL_Texture* texture = SDL_CreateTexture(backend.renderer, format, SDL_TEXTUREACCESS_STATIC, image.width, height);
    if (!texture) {
      Diagnose("cannot hold a picture of %d x %d: %s", image.width, height, SDL_GetError());
      break;
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
    image.strips.push_back({texture, top, height});
    FillStrip(rows, texture, height, band, key, image.see_through);
  }
  CloseJpeg(rows);
  if (rows.broken) {
    for (const Strip& strip : image.strips) SDL_DestroyTexture(strip.texture);
    return Image{0, 0, {}};
  }
  return image;
}

// A tall picture (the 640 x 15000 sky) is held as strips of kTallRows rows, of which only those
// in view, the next one coming into view and the two where the view starts (the bottom: the game
// scrolls its sky from the bottom up) have pixels: about 13 MB instead of 38. A strip coming
// into view is decoded ahead, a little after each frame is shown; one needed before it is ready
// is decoded at once. libjpeg skips the rows before a strip without making their pixels.
constexpr int kTallRows = 1024;
constexpr int kKeptAtTheStart = 2;          // strips
constexpr int kSkippedAtOnce = 512;         // rows skipped in one step of decoding ahead
constexpr double kAheadEachFrame = 0.0015;  // seconds of decoding ahead after each frame shown

struct TallPicture {
  int handle;
  std::string path;
  std::optional<SDL_Color> key;
  Uint32 format;  // of its strips' textures
  JpegRows rows;
  // For a picture coded in one pass, a decoder for each strip that is not kept, started at the
  // load and waiting at the top row, so that decoding a strip in play needs no start (and none
  // of the decoder's allocations). One whose strip has been decoded starts again when the view
  // goes back down (a new run). Empty otherwise: `rows` starts again for each strip.
  std::vector<std::unique_ptr<JpegRows>> strip_rows;
  std::vector<std::uint32_t> band;  // a band of decoded rows on their way to a strip
  std::vector<SDL_Texture*> spare;  // strips' textures not in use
  int ahead = -1;                   // the strip being decoded ahead, if any
  SDL_Texture* ahead_texture = nullptr;
  int ahead_done = 0;   // its rows decoded so far
  int last_first = -1;  // the first row in view when last drawn
};
// Each in its own place: the decoder holds pointers into its own record.
std::vector<std::unique_ptr<TallPicture>> tall_pictures;
int strips_decoded = 0;  // strips of tall pictures decoded since the start, at their load's pass aside

Image& ImageOf(const TallPicture& picture) { return images[static_cast<std::size_t>(picture.handle)]; }

JpegRows& RowsFor(TallPicture& picture, int strip) {
  return picture.strip_rows.empty() ? picture.rows : *picture.strip_rows[static_cast<std::size_t>(strip)];
}

// Decoders past the top of their strip start again, ready for the next climb.
void RenewStripRows(TallPicture& picture) {
  const Image& image = ImageOf(picture);
  for (std::size_t strip = 0; strip < picture.strip_rows.size(); ++strip) {
    JpegRows& rows = *picture.strip_rows[strip];
    if (static_cast<int>(strip) != picture.ahead && rows.started && rows.row > image.strips[strip].top)
      RestartJpeg(rows);
  }
}

// One decoder for each strip that is not kept, all started now (see TallPicture).
void StartStripRows(TallPicture& picture, int strips) {
  for (int strip = 0; strip < strips; ++strip) {
    auto rows = std::make_unique<JpegRows>();
    rows->path = picture.path;
    rows->bytes = picture.rows.bytes;
    if (!RestartJpeg(*rows)) {
      CloseJpeg(*rows);
      break;
    }
    picture.strip_rows.push_back(std::move(rows));
  }
  if (static_cast<int>(picture.strip_rows.size()) == strips) {
    CloseJpeg(picture.rows);  // the first pass's decoder, at the bottom row: no more use
    return;
  }
  for (const std::unique_ptr<JpegRows>& rows : picture.strip_rows) CloseJpeg(*rows);
  picture.strip_rows.clear();
}

SDL_Texture* MakeStripTexture(TallPicture& picture, int width) {
  SDL_Texture* texture =
      SDL_CreateTexture(backend.renderer, picture.format, SDL_TEXTUREACCESS_STATIC, width, kTallRows);
  if (!texture) {
    Diagnose("cannot hold a picture of %d x %d: %s", width, kTallRows, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeNearest);
  SDL_SetTextureBlendMode(texture, BlendModeOf(ImageOf(picture), kTransparent));
  return texture;
}

SDL_Texture* TakeTexture(TallPicture& picture, int width) {
  if (picture.spare.empty()) return MakeStripTexture(picture, width);
  SDL_Texture* texture = picture.spare.back();
  picture.spare.pop_back();
  return texture;
}

// One step of decoding the strip ahead: a few hundred rows skipped, or a band decoded into its
// texture. Whether the strip is done.
bool StepAhead(TallPicture& picture) {
  Image& image = ImageOf(picture);
  const Strip& strip = image.strips[static_cast<std::size_t>(picture.ahead)];
  JpegRows& rows = RowsFor(picture, picture.ahead);
  const int next = strip.top + picture.ahead_done;
  if ((!rows.started || rows.row > next) && !RestartJpeg(rows)) return true;
  if (rows.row < next) return !SkipJpegRows(rows, std::min(kSkippedAtOnce, next - rows.row));
  const int band_rows = static_cast<int>(picture.band.size()) / image.width;
  const int count = std::min(band_rows, strip.height - picture.ahead_done);
  if (!ReadJpegRows(rows, picture.band.data(), count)) return true;
  KeyRows(reinterpret_cast<Uint8*>(picture.band.data()), image.width * 4, image.width, count, picture.key);
  const SDL_Rect band_in_strip{0, picture.ahead_done, image.width, count};
  SDL_UpdateTexture(picture.ahead_texture, &band_in_strip, picture.band.data(), image.width * 4);
  picture.ahead_done += count;
  return picture.ahead_done == strip.height;
}

// The strip decoded ahead is done: it takes its place in the picture.
void FinishAhead(TallPicture& picture) {
  while (!StepAhead(picture)) {
  }
  ++strips_decoded;
  ImageOf(picture).strips[static_cast<std::size_t>(picture.ahead)].texture = picture.ahead_texture;
  picture.ahead = -1;
  picture.ahead_texture = nullptr;
}

void StartAhead(TallPicture& picture, int strip) {
  picture.ahead_texture = TakeTexture(picture, ImageOf(picture).width);
  if (!picture.ahead_texture) return;
  picture.ahead = strip;
  picture.ahead_done = 0;
}

// The first pass over a tall JPEG, once: every row decoded to learn whether any pixel is of the
// colour key, and the strips where the view starts kept. Nothing for a file that is not a JPEG,
// or one no taller than a few strips (decoded whole).
std::optional<Image> DecodeTall(const PendingPicture& pending_picture) {
  auto made = std::make_unique<TallPicture>();
  TallPicture& picture = *made;
  picture.handle = pending_picture.handle;
  picture.path = pending_picture.path;
  picture.key = pending_picture.key;
  picture.format = SDL_PIXELFORMAT_ARGB8888;
  JpegRows& rows = picture.rows;
  rows.path = picture.path;
  if (!IsJpeg(picture.path.c_str())) return std::nullopt;
  if (!RestartJpeg(rows)) {
    CloseJpeg(rows);
    return Image{0, 0, {}};
  }
  if (rows.height <= (kKeptAtTheStart + 1) * kTallRows) {
    CloseJpeg(rows);
    return std::nullopt;
  }
  const bool one_pass = InOnePass(rows);
  Image image{rows.width, rows.height, {}};
  const int strips = (rows.height + kTallRows - 1) / kTallRows;
  const int kept_from = strips - kKeptAtTheStart;
  std::vector<std::uint32_t> kept(static_cast<std::size_t>(rows.width) * (rows.height - kept_from * kTallRows));
  constexpr int kBandRows = 64;
  picture.band.resize(static_cast<std::size_t>(rows.width) * kBandRows);
  for (int top = 0; top < rows.height && !rows.broken; top += kBandRows) {
    const int count = std::min(kBandRows, rows.height - top);
    std::uint32_t* into = top >= kept_from * kTallRows
                              ? kept.data() + static_cast<std::size_t>(top - kept_from * kTallRows) * rows.width
                              : picture.band.data();
    if (!ReadJpegRows(rows, into, count)) break;
    image.see_through =
        KeyRows(reinterpret_cast<Uint8*>(into), rows.width * 4, rows.width, count, picture.key) || image.see_through;
  }
  if (rows.broken) {
    CloseJpeg(rows);
    return Image{0, 0, {}};
  }
  // Opaque, it is held in the back buffer's format where that is XRGB: drawing it is then a plain
  // copy of rows (the same bytes: B, G, R and an opaque A).
  picture.format = !image.see_through && backend.back_buffer_format == SDL_PIXELFORMAT_RGB888
                       ? SDL_PIXELFORMAT_RGB888
                       : SDL_PIXELFORMAT_ARGB8888;
  image.tall = static_cast<int>(tall_pictures.size());
  images[static_cast<std::size_t>(picture.handle)] = image;  // for TakeTexture's blend mode
  for (int strip = 0; strip < strips; ++strip) {
    const int top = strip * kTallRows;
    const int height = std::min(kTallRows, rows.height - top);
    SDL_Texture* texture = nullptr;
    if (strip >= kept_from && (texture = TakeTexture(picture, rows.width))) {
      const SDL_Rect filled{0, 0, rows.width, height};
      SDL_UpdateTexture(texture, &filled,
                        kept.data() + static_cast<std::size_t>(top - kept_from * kTallRows) * rows.width,
                        rows.width * 4);
    }
    image.strips.push_back({texture, top, height});
  }
  if (one_pass) StartStripRows(picture, kept_from);
  // The textures a climb uses at most besides the kept strips' (two strips in view and the next),
  // made now rather than in play.
  constexpr int kStripsInUse = 3;
  for (int spare = 0; spare < kStripsInUse; ++spare) {
    if (SDL_Texture* texture = MakeStripTexture(picture, rows.width)) picture.spare.push_back(texture);
  }
  // Copied once, as the strips in view are (see CopyOnceUnseen): the first climb through them
  // allocates nothing either.
  CopyOnceUnseen(picture.spare, false);
  picture.spare.reserve(static_cast<std::size_t>(strips));
  tall_pictures.push_back(std::move(made));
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

void Complete(const PendingPicture& picture) {
  WaitUntilWhole(picture.path.c_str());
  if (std::optional<Image> decoded = DecodeTall(picture)) {
    images[static_cast<std::size_t>(picture.handle)] = std::move(*decoded);
    return;
  }
  if (std::optional<Image> decoded = DecodeJpeg(picture.path.c_str(), picture.key)) {
    images[static_cast<std::size_t>(picture.handle)] = std::move(*decoded);
    return;
  }
  if (SDL_Surface* decoded = Decode(picture.path.c_str())) {
    images[static_cast<std::size_t>(picture.handle)] = MakeImage(*decoded, {0, 0, decoded->w, decoded->h}, picture.key);
    SDL_FreeSurface(decoded);
  }
}

// The tiles of the sheet cut from its pixels; a tile the decoded sheet does not hold whole, or a
// sheet that cannot be decoded, draws nothing. Each tile made goes into `made`.
void Complete(const PendingSheet& pending_sheet, std::vector<const Image*>& made) {
  WaitUntilWhole(pending_sheet.path.c_str());
  SDL_Surface* sheet = Decode(pending_sheet.path.c_str());
  if (!sheet) return;
  const SDL_Rect whole{0, 0, sheet->w, sheet->h};
  for (const auto& [handle, tile] : pending_sheet.tiles) {
    SDL_Rect inside;
    if (!SDL_IntersectRect(&tile, &whole, &inside) || !SDL_RectEquals(&inside, &tile)) continue;
    images[static_cast<std::size_t>(handle)] = MakeImage(*sheet, tile, pending_sheet.key);
    made.push_back(&images[static_cast<std::size_t>(handle)]);
  }
  SDL_FreeSurface(sheet);
}

}  // namespace

const Image* FindImage(int handle) {
  if (handle < 0 || handle >= static_cast<int>(images.size())) return nullptr;
  for (auto waiting = pending.begin(); waiting != pending.end(); ++waiting) {
    if (waiting->handle != handle) continue;
    // Drawn now for the first time: copied once only behind the frame (FinishPendingPictures).
    const PendingPicture picture = std::move(*waiting);
    pending.erase(waiting);
    Complete(picture);
    drawn_before_copied.push_back(handle);
    return &images[static_cast<std::size_t>(handle)];
  }
  for (auto waiting = pending_sheets.begin(); waiting != pending_sheets.end(); ++waiting) {
    const auto& tiles = waiting->tiles;
    if (std::none_of(tiles.begin(), tiles.end(), [&](const auto& tile) { return tile.first == handle; })) continue;
    const PendingSheet sheet = std::move(*waiting);
    pending_sheets.erase(waiting);
    std::vector<const Image*> made;
    Complete(sheet, made);
    for (const auto& tile : sheet.tiles) drawn_before_copied.push_back(tile.first);
    break;
  }
  return &images[static_cast<std::size_t>(handle)];
}

bool PicturesPending() { return !pending.empty() || !pending_sheets.empty() || !drawn_before_copied.empty(); }

void FinishPendingPictures() {
  if (!PicturesPending()) return;
  std::vector<const Image*> made;
  for (const int handle : drawn_before_copied) made.push_back(&images[static_cast<std::size_t>(handle)]);
  drawn_before_copied.clear();
  drawn_before_copied.shrink_to_fit();
  for (const PendingSheet& sheet : pending_sheets) Complete(sheet, made);
  for (const PendingPicture& picture : pending) Complete(picture);
  for (const PendingPicture& picture : pending) made.push_back(&images[static_cast<std::size_t>(picture.handle)]);
  CopyImagesOnceUnseen(made);
  pending.clear();
  pending.shrink_to_fit();
  pending_sheets.clear();
  pending_sheets.shrink_to_fit();
}

void ShowRows(const Image& image, int first, int last) {
  if (image.tall < 0) return;
  TallPicture& picture = *tall_pictures[static_cast<std::size_t>(image.tall)];
  Image& held = ImageOf(picture);
  first = std::max(0, first);
  last = std::min(held.height, last);
  const int strips = static_cast<int>(held.strips.size());
  const int kept_from = strips - kKeptAtTheStart;
  auto in_view = [&](const Strip& strip) { return strip.top < last && strip.top + strip.height > first; };
  if (first < last && picture.last_first >= 0 && first > picture.last_first) RenewStripRows(picture);
  // The strip that comes next, in the direction the view moves (up at first).
  const bool up = picture.last_first < 0 || first <= picture.last_first;
  const int next = first >= last ? -1 : up ? first / kTallRows - 1 : (last - 1) / kTallRows + 1;
  // Out of view and not next: let go (the strips where the view starts are kept for the next run).
  for (int i = 0; i < kept_from; ++i) {
    Strip& strip = held.strips[static_cast<std::size_t>(i)];
    if (strip.texture && !in_view(strip) && i != next) {
      picture.spare.push_back(strip.texture);
      strip.texture = nullptr;
    }
  }
  // In view: decoded now if they are not yet.
  for (int i = 0; i < strips; ++i) {
    Strip& strip = held.strips[static_cast<std::size_t>(i)];
    if (strip.texture || !in_view(strip)) continue;
    if (picture.ahead != i) {
      if (picture.ahead >= 0) {  // a strip no longer coming: its decoding is given up
        picture.spare.push_back(picture.ahead_texture);
        picture.ahead = -1;
      }
      StartAhead(picture, i);
    }
    if (picture.ahead == i) FinishAhead(picture);
  }
  // The strip that comes next is decoded ahead.
  if (picture.ahead < 0 && next >= 0 && next < kept_from && !held.strips[static_cast<std::size_t>(next)].texture)
    StartAhead(picture, next);
  if (first < last) picture.last_first = first;
}

void DecodeAhead() {
  if (tall_pictures.empty()) return;
  const Uint64 until = SDL_GetPerformanceCounter() +
                       static_cast<Uint64>(kAheadEachFrame * static_cast<double>(SDL_GetPerformanceFrequency()));
  for (const std::unique_ptr<TallPicture>& each : tall_pictures) {
    TallPicture& picture = *each;
    while (picture.ahead >= 0 && SDL_GetPerformanceCounter() < until) {
      if (StepAhead(picture)) {
        ++strips_decoded;
        ImageOf(picture).strips[static_cast<std::size_t>(picture.ahead)].texture = picture.ahead_texture;
        picture.ahead = -1;
        picture.ahead_texture = nullptr;
      }
    }
  }
}

int TallStripsDecoded() { return strips_decoded; }

void StopTallPictures() {
  for (const std::unique_ptr<TallPicture>& each : tall_pictures) {
    TallPicture& picture = *each;
    for (SDL_Texture* texture : picture.spare) SDL_DestroyTexture(texture);
    if (picture.ahead_texture) SDL_DestroyTexture(picture.ahead_texture);
    CloseJpeg(picture.rows);
    for (const std::unique_ptr<JpegRows>& rows : picture.strip_rows) CloseJpeg(*rows);
  }
  tall_pictures.clear();
}

void StartImages() {
  SDL_RendererInfo info;
  SDL_GetRendererInfo(backend.renderer, &info);
  rows_per_strip =
      info.max_texture_height > 0 ? std::min(info.max_texture_height, kMostRowsPerStrip) : kMostRowsPerStrip;
}

void StopImages() {
  StopTallPictures();
  for (const Image& image : images) {
    for (const Strip& strip : image.strips) {
      if (strip.texture) SDL_DestroyTexture(strip.texture);
    }
  }
  images.clear();
  pending.clear();
  pending_sheets.clear();
  drawn_before_copied.clear();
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

// Tiles are cut row by row from the top, left to right within a row. A sheet's size decides which
// tiles it holds: for a PNG or BMP it is read from the header, and the sheet is decoded as a picture
// is, later; another is decoded at once.
void LoadImageTiles(const char* path, int tile_count, int columns, int rows, int tile_width, int tile_height,
                    int* handles, int /*option: always 0*/) {
  const char* file = DataPath(path);
  if (const std::optional<PictureSize> size = HeaderSize(file)) {
    const SDL_Rect whole{0, 0, size->width, size->height};
    PendingSheet sheet{file, colour_key, {}};
    for (int i = 0; i < tile_count; ++i) {
      handles[i] = -1;
      if (i >= columns * rows) continue;
      const SDL_Rect tile{i % columns * tile_width, i / columns * tile_height, tile_width, tile_height};
      SDL_Rect inside;
      if (!SDL_IntersectRect(&tile, &whole, &inside) || !SDL_RectEquals(&inside, &tile)) continue;
      handles[i] = Keep(backend.renderer ? Image{0, 0, {}} : Image{tile_width, tile_height, {}});
      sheet.tiles.push_back({handles[i], tile});
    }
    // Without a renderer (a verified session draws nothing) the handles stand for the tiles.
    if (backend.renderer && !sheet.tiles.empty()) pending_sheets.push_back(std::move(sheet));
    return;
  }
  WaitUntilWhole(file);
  SDL_Surface* sheet = Decode(file);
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
