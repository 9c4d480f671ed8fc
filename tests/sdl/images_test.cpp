// Loading, cutting and drawing images: the colour key, tiles, centred drawing, failed loads
// and the tall backdrop held in strips.
#include <SDL_image.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backend_test.h"

namespace backend_test {
namespace {

using ImagesTest = BackendTest;

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kBlue = 0x0000FF;

// A 2 x 1 picture: green (the key) on the left, red on the right.
struct KeyCase {
  const char* name;
  SDL_Color key_at_load;
  int transparent;
  std::uint32_t left_shows;
  std::uint32_t right_shows;
};

class ColourKeyTest : public BackendTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ColourKeyTest, KeyInForceAtLoadDecidesWhatTransparencyLeavesOut) {
  const KeyCase& c = GetParam();
  const std::string path = SaveBmp("keyed.bmp", 2, 1, [](int x, int) { return x == 0 ? kGreen : kRed; });
  SetColorKey(c.key_at_load.r, c.key_at_load.g, c.key_at_load.b);
  const int image = LoadImageFile(path.c_str(), 0);
  SetColorKey(0, 0, 0);  // a later key does not change an image already loaded
  DrawImage(10, 10, image, c.transparent);
  const Pixels pixels;
  EXPECT_EQ(pixels(10, 10), c.left_shows);
  EXPECT_EQ(pixels(11, 10), c.right_shows);
}

INSTANTIATE_TEST_SUITE_P(Cases, ColourKeyTest,
                         ::testing::Values(KeyCase{"GreenKeyTransparent", {0, 255, 0, 255}, 1, kGrey, kRed},
                                           KeyCase{"GreenKeyOpaque", {0, 255, 0, 255}, 0, kGreen, kRed},
                                           KeyCase{"RedKeyTransparent", {255, 0, 0, 255}, 1, kGreen, kGrey},
                                           KeyCase{"NearGreenIsNotTheKey", {0, 254, 0, 255}, 1, kGreen, kRed}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(ImagesTest, TilesAreCutRowByRowLeftToRight) {
  constexpr std::uint32_t kTileColours[6] = {0x100000, 0x200000, 0x300000, 0x400000, 0x500000, 0x600000};
  const std::string path =
      SaveBmp("sheet.bmp", 3 * 4, 2 * 4, [&](int x, int y) { return kTileColours[y / 4 * 3 + x / 4]; });
  int handles[6];
  LoadImageTiles(path.c_str(), 6, 3, 2, 4, 4, handles, 0);
  for (int i = 0; i < 6; ++i) DrawImage(10 * i, 0, handles[i], 1);
  const Pixels pixels;
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(pixels(10 * i, 0), kTileColours[i]) << "tile " << i;
    EXPECT_EQ(pixels(10 * i + 3, 3), kTileColours[i]) << "tile " << i;
    EXPECT_EQ(pixels(10 * i + 4, 0), kGrey) << "tile " << i << " is 4 pixels wide";
  }
}

// Where the top-left pixel (red) and the bottom-right pixel (blue) of a 4 x 6 picture land
// when it is drawn centred on (100, 200).
struct RotatedCase {
  const char* name;
  double scale;
  double angle;
  int mirror;
  SDL_Point red;
  SDL_Point blue;
};

class RotatedTest : public BackendTest, public ::testing::WithParamInterface<RotatedCase> {};

TEST_P(RotatedTest, PicturesTurnAndScaleAboutTheirCentre) {
  const RotatedCase& c = GetParam();
  const std::string path = SaveBmp("corners.bmp", 4, 6, [](int x, int y) {
    return x == 0 && y == 0 ? kRed : x == 3 && y == 5 ? kBlue : kWhite;
  });
  DrawImageRotated(100, 200, c.scale, c.angle, LoadImageFile(path.c_str(), 0), 1, c.mirror);
  const Pixels pixels;
  EXPECT_EQ(pixels(c.red.x, c.red.y), kRed);
  EXPECT_EQ(pixels(c.blue.x, c.blue.y), kBlue);
  const Pixels::Box box = pixels.InkBounds(kGrey);
  EXPECT_EQ(box.left, 100 - static_cast<int>(2 * c.scale));
  EXPECT_EQ(box.top, 200 - static_cast<int>(3 * c.scale));
  EXPECT_EQ(box.right, 100 + static_cast<int>(2 * c.scale) - 1);
  EXPECT_EQ(box.bottom, 200 + static_cast<int>(3 * c.scale) - 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, RotatedTest,
                         ::testing::Values(RotatedCase{"Plain", 1.0, 0.0, 0, {98, 197}, {101, 202}},
                                           RotatedCase{"Mirrored", 1.0, 0.0, 1, {101, 197}, {98, 202}},
                                           RotatedCase{"HalfTurn", 1.0, M_PI, 0, {101, 202}, {98, 197}},
                                           RotatedCase{"Doubled", 2.0, 0.0, 0, {97, 195}, {103, 205}}),
                         [](const ::testing::TestParamInfo<RotatedCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(ImagesTest, FailedLoadsGiveHandlesThatDrawNothing) {
  const std::string missing = PathOf("missing.bmp");
  const int image = LoadImageFile(missing.c_str(), 0);
  int tiles[4] = {7, 7, 7, 7};
  LoadImageTiles(missing.c_str(), 4, 4, 1, 32, 32, tiles, 0);
  EXPECT_EQ(image, -1);
  for (int tile : tiles) EXPECT_EQ(tile, -1);
  DrawImage(0, 0, image, 0);
  DrawImageRotated(320, 320, 1.0, 0.0, tiles[0], 1, 0);
  DrawImage(0, 0, 12345, 0);
  EXPECT_EQ(Pixels().Count(kGrey), kSize * kSize);
}

// Handles of good pictures before and after a failed load: the failed one names none of them.
TEST_F(ImagesTest, AFailedLoadAfterAGoodOneDrawsNothing) {
  const std::string red = SaveBmp("red.bmp", 8, 8, [](int, int) { return kRed; });
  const int good = LoadImageFile(red.c_str(), 0);
  const int failed = LoadImageFile(PathOf("missing.bmp").c_str(), 0);
  int tiles[2] = {7, 7};
  LoadImageTiles(PathOf("missing.bmp").c_str(), 2, 2, 1, 4, 4, tiles, 0);
  const int after = LoadImageFile(red.c_str(), 0);
  ASSERT_GE(good, 0);
  ASSERT_GE(after, 0);
  for (int handle : {failed, tiles[0], tiles[1]}) {
    DrawImage(0, 0, handle, 0);
    DrawImageRotated(320, 320, 1.0, 0.0, handle, 0, 0);
  }
  EXPECT_EQ(Pixels().Count(kGrey), kSize * kSize);
  DrawImage(0, 0, good, 0);
  DrawImage(20, 0, after, 0);
  EXPECT_EQ(Pixels().Count(kRed), 2 * 8 * 8);
}

// A tile that reaches past its sheet gets no picture; the tiles inside it keep theirs.
TEST_F(ImagesTest, TilesReachingPastTheSheetGetNoPicture) {
  const std::string sheet = SaveBmp("sheet.bmp", 64, 32, [](int x, int) { return x < 48 ? kRed : kBlue; });
  int wide[2] = {7, 7};
  LoadImageTiles(sheet.c_str(), 2, 2, 1, 48, 32, wide, 0);
  EXPECT_GE(wide[0], 0);
  EXPECT_EQ(wide[1], -1) << "the second 48-pixel tile would reach x = 96 on a 64-pixel sheet";
  int tall[2] = {7, 7};
  LoadImageTiles(sheet.c_str(), 2, 2, 1, 32, 40, tall, 0);
  EXPECT_EQ(tall[0], -1);
  EXPECT_EQ(tall[1], -1);
  int more[3] = {7, 7, 7};
  LoadImageTiles(sheet.c_str(), 3, 2, 1, 32, 32, more, 0);
  EXPECT_EQ(more[2], -1) << "more tiles asked for than columns times rows";
  DrawImage(0, 0, wide[0], 0);
  const Pixels pixels;
  EXPECT_EQ(pixels(47, 31), kRed);
  EXPECT_EQ(pixels(48, 0), kGrey);
}

// Pictures are made ready at their load, or after the first frame is shown: the first time a
// frame of play draws one, as the game draws it, nothing is allocated, not even for a moment;
// and the loads leave the back buffer as it was.
TEST_F(ImagesTest, APictureDrawnForTheFirstTimeAllocatesNothing) {
  const std::string sheet =
      SaveBmp("sheet.bmp", 64, 32, [](int x, int y) { return x < 32 ? (y < 4 ? kGreen : kRed) : kBlue; });
  DrawImage(0, 0, LoadImageFile(sheet.c_str(), 0), 0);  // something on the back buffer to keep
  PresentFrame();
  const Pixels before;
  int tiles[2];
  LoadImageTiles(sheet.c_str(), 2, 2, 1, 32, 32, tiles, 0);
  const int single = LoadImageFile(sheet.c_str(), 0);
  PresentFrame();
  EXPECT_TRUE(Pixels() == before) << "the loads changed the back buffer";
  {
    const SdlAllocations allocations;
    DrawImageRotated(100, 100, 1.0, 0.0, tiles[0], 1, 0);  // a keyed sprite, keyed pixels left out
    DrawImage(200, 100, tiles[1], 0);                      // an opaque tile drawn opaque
    DrawImage(300, 300, single, 1);
    PresentFrame();
    EXPECT_EQ(allocations.made(), 0);
  }
  const Pixels after;
  EXPECT_EQ(after(100, 100), kRed);
  EXPECT_EQ(after(100, 84), kGrey) << "a keyed pixel of the sprite";
  EXPECT_EQ(after(210, 110), kBlue);
}

// A 16 x 16 JPEG of one colour.
std::string SaveSolidJpeg(const std::string& path, Uint8 red, Uint8 green, Uint8 blue) {
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 24, SDL_PIXELFORMAT_RGB24);
  SDL_FillRect(picture, nullptr, SDL_MapRGB(picture->format, red, green, blue));
  EXPECT_EQ(IMG_SaveJPG(picture, path.c_str(), 95), 0);
  SDL_FreeSurface(picture);
  return path;
}

TEST_F(ImagesTest, JpegPicturesLoad) {
  const std::string path = SaveSolidJpeg(PathOf("picture.jpg"), 200, 40, 40);
  DrawImage(0, 0, LoadImageFile(path.c_str(), 0), 0);
  const std::uint32_t shown = Pixels()(8, 8);
  EXPECT_NEAR((shown >> 16) & 0xFF, 200, 8);
  EXPECT_NEAR((shown >> 8) & 0xFF, 40, 8);
  EXPECT_NEAR(shown & 0xFF, 40, 8);
}

// A JPEG has no alpha of its own, but pixels of exactly the colour key still show through
// where it is drawn transparent, and as they are where it is drawn opaque. Drawn for the
// first time, a JPEG allocates nothing either.
TEST_F(ImagesTest, AJpegShowsThroughWhereItsPixelsAreTheKey) {
  const std::string path = SaveSolidJpeg(PathOf("keyed.jpg"), 30, 200, 60);
  const int plain = LoadImageFile(path.c_str(), 0);
  PresentFrame();  // pictures are decoded once the first frame is shown
  {
    const SdlAllocations allocations;
    DrawImage(0, 0, plain, 1);
    DrawImage(20, 0, plain, 0);
    PresentFrame();
    EXPECT_EQ(allocations.made(), 0);
  }
  const std::uint32_t decoded = Pixels()(8, 8);  // what the lossy file holds, to key exactly
  ASSERT_EQ(Pixels()(28, 8), decoded);
  SetColorKey(decoded >> 16, (decoded >> 8) & 0xFF, decoded & 0xFF);
  const int keyed = LoadImageFile(path.c_str(), 0);
  DrawImage(100, 0, keyed, 1);
  DrawImage(200, 0, keyed, 0);
  const Pixels pixels;
  EXPECT_EQ(pixels(108, 8), kGrey);
  EXPECT_EQ(pixels(208, 8), decoded);
}

// The backdrop: 15000 rows, each of its own colour, taller than one texture may be.
constexpr int kBackdropRows = 15000;
constexpr std::uint32_t RowColour(int row) { return (row & 0xFF) << 16 | (row >> 8) << 8 | 0x80; }

class BackdropTest : public BackendTest, public ::testing::WithParamInterface<int> {};

TEST_P(BackdropTest, ShowsExactlyTheRowsItCovers) {
  const int top = GetParam();
  const std::string path = SaveBmp("backdrop.bmp", 16, kBackdropRows, [](int, int y) { return RowColour(y); });
  SetClipRect(0, 0, kSize, kSize);
  DrawImage(0, top, LoadImageFile(path.c_str(), 0), 0);
  const Pixels pixels;
  for (int y = 0; y < kSize; ++y) {
    const int row = y - top;
    const std::uint32_t expected = row < kBackdropRows ? RowColour(row) : kGrey;
    ASSERT_EQ(pixels(0, y), expected) << "y " << y;
    ASSERT_EQ(pixels(15, y), expected) << "y " << y;
    ASSERT_EQ(pixels(16, y), kGrey) << "y " << y;
  }
}

// The first and last frames of a run, a view across the seam of two strips, and a view
// running off the bottom of the picture.
INSTANTIATE_TEST_SUITE_P(Views, BackdropTest, ::testing::Values(-14360, 0, -3776, -14500),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return (info.param < 0 ? "TopAtMinus" : "TopAt") + std::to_string(std::abs(info.param));
                         });

// A tall JPEG is decoded band by band into its strips: bands of 64 rows, each of one colour,
// land where they belong across the seams of bands and strips.
TEST_F(ImagesTest, TallJpegLandsRowForRowAcrossItsStrips) {
  constexpr int kRows = 9000;
  auto band_colour = [](int row) -> std::uint32_t { return row / 64 % 2 ? 0xC03020 : 0x2050B0; };
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, kRows, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < kRows; ++y) {
    const SDL_Rect row{0, y, 16, 1};
    const std::uint32_t c = band_colour(y);
    SDL_FillRect(picture, &row, SDL_MapRGB(picture->format, c >> 16, (c >> 8) & 0xFF, c & 0xFF));
  }
  const std::string path = PathOf("tall.jpg");
  ASSERT_EQ(IMG_SaveJPG(picture, path.c_str(), 100), 0);
  SDL_FreeSurface(picture);
  const int image = LoadImageFile(path.c_str(), 0);
  auto near = [](std::uint32_t a, std::uint32_t b) {
    for (int shift : {0, 8, 16}) {
      if (std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)) > 12) return false;
    }
    return true;
  };
  for (const int top : {0, 4000, 8190, 8600}) {  // 4096 and 8192 are the seams of the strips
    ClearDrawTarget();
    DrawImage(0, -top, image, 0);
    const Pixels pixels;
    for (const int y : {0, 31, 95, 96, 127, 128, 300, 399}) {
      if ((top + y) % 64 == 0 || (top + y) % 64 == 63) continue;  // edges of bands blur a little
      EXPECT_TRUE(near(pixels(8, y), band_colour(top + y))) << "row " << top + y << ": " << std::hex << pixels(8, y);
    }
  }
}

// A tall JPEG is held in strips decoded as they come into view: scrolled from its bottom to its
// top as the game scrolls its sky (a few rows a frame, frames shown between), and back down, every
// view shows exactly the rows the whole picture decoded at once has there.
TEST_F(ImagesTest, TallJpegScrolledShowsTheRowsOfTheWholePicture) {
  constexpr int kRows = 6000;
  SDL_Surface* made = SDL_CreateRGBSurfaceWithFormat(0, 32, kRows, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < kRows; ++y) {
    for (int x = 0; x < 32; ++x) {
      const SDL_Rect pixel{x, y, 1, 1};
      SDL_FillRect(made, &pixel, SDL_MapRGB(made->format, y * 7 % 256, (y / 3 + x * 5) % 256, (y / 11) % 256));
    }
  }
  const std::string path = PathOf("sky.jpg");
  ASSERT_EQ(IMG_SaveJPG(made, path.c_str(), 90), 0);
  SDL_FreeSurface(made);
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* whole = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  auto whole_at = [whole](int x, int row) {
    return static_cast<const std::uint32_t*>(whole->pixels)[row * whole->pitch / 4 + x] & 0xFFFFFF;
  };
  const int image = LoadImageFile(path.c_str(), 0);
  PresentFrame();  // pictures are decoded once the first frame is shown
  SetClipRect(0, 0, kSize, kSize);
  auto shows_rows_from = [&](int top) {
    ClearDrawTarget();
    DrawImage(0, -top, image, 0);
    const Pixels pixels;
    for (int y = 0; y < kSize; y += 7) {
      for (const int x : {0, 13, 31}) {
        if (pixels(x, y) != whole_at(x, top + y)) {
          ADD_FAILURE() << "view from row " << top << ": row " << top + y << " column " << x << " shows " << std::hex
                        << pixels(x, y) << ", the picture has " << whole_at(x, top + y);
          return false;
        }
      }
    }
    return true;
  };
  auto climbs = [&] {
    for (int top = kRows - kSize; top >= 0; top -= 53) {  // up, from the bottom
      if (!shows_rows_from(top)) return false;
      PresentFrame();
    }
    return true;
  };
  // Each strip above the two kept at the bottom is decoded once a climb: 4 of the 6.
  const int before_climb = sdl_backend::TallStripsDecoded();
  ASSERT_TRUE(climbs());
  EXPECT_EQ(sdl_backend::TallStripsDecoded() - before_climb, 4);
  for (const int top : {0, 1024 - 3, 2900, kRows - kSize, 2048 + 5}) ASSERT_TRUE(shows_rows_from(top));  // jumps
  ASSERT_TRUE(shows_rows_from(0));  // a run's end, at the top
  PresentFrame();
  const int before_second_climb = sdl_backend::TallStripsDecoded();
  ASSERT_TRUE(climbs()) << "the second climb, as a new run makes";
  EXPECT_EQ(sdl_backend::TallStripsDecoded() - before_second_climb, 4);
  SDL_FreeSurface(whole);
}

// A file that starts as a JPEG and is not one gets a handle that draws nothing.
TEST_F(ImagesTest, BrokenJpegDrawsNothing) {
  const std::string path = PathOf("broken.jpg");
  std::ofstream(path, std::ios::binary) << "\xFF\xD8\xFF\xE0 not a picture at all";
  const int image = LoadImageFile(path.c_str(), 0);
  DrawImage(0, 0, image, 0);
  EXPECT_EQ(Pixels().Count(kGrey), kSize * kSize);
}

// A sheet whose header is whole and whose pixels are cut off: its tiles have the handles its size
// gives (they are given before it is decoded) and draw nothing, before and after the first frame.
TEST_F(ImagesTest, ASheetCutShortAfterItsHeaderGivesTilesThatDrawNothing) {
  const std::string sheet = SaveBmp("cut.bmp", 64, 32, [](int, int) { return kRed; });
  std::filesystem::resize_file(sheet, 60);
  int tiles[2] = {-1, -1};
  LoadImageTiles(sheet.c_str(), 2, 2, 1, 32, 32, tiles, 0);
  EXPECT_GE(tiles[0], 0);
  EXPECT_EQ(tiles[1], tiles[0] + 1);
  DrawImage(0, 0, tiles[0], 0);
  PresentFrame();
  DrawImage(100, 100, tiles[1], 1);
  EXPECT_EQ(Pixels().Count(kGrey), kSize * kSize);
}

}  // namespace
}  // namespace backend_test
