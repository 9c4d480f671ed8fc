// The committed pictures, checked as the game draws them: tile layouts, the colour key with
// hard edges, the backdrop's size, pictures free of the key, calm places under the texts,
// the icon the program carries, the desktop icons drawn from the same design and the pictures of
// the Windows installer's pages.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Rgb {
  int r, g, b;
};

bool IsKey(Rgb c) { return c.r == 0 && c.g == 255 && c.b == 0; }

// A pixel leaning towards the key: what a blend of the key into a sprite's edge leaves behind.
bool IsGreenish(Rgb c) { return !IsKey(c) && c.g - std::max(c.r, c.b) > 64; }

int Luma(Rgb c) { return (299 * c.r + 587 * c.g + 114 * c.b) / 1000; }

// A decoded picture as packed RGB.
class Picture {
 public:
  explicit Picture(SDL_Surface* decoded) {
    if (decoded == nullptr) return;
    surface_.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGB24, 0));
    SDL_FreeSurface(decoded);
  }
  static Picture Load(const std::string& name) { return LoadPath("file/" + name); }
  static Picture LoadPath(const std::string& path) { return Picture(IMG_Load(path.c_str())); }

  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgb At(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + 3 * x;
    return {p[0], p[1], p[2]};
  }
  // How many pixels of the rectangle satisfy the test.
  template <class Test>
  int Count(int x0, int y0, int w, int h, Test test) const {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y) {
      for (int x = x0; x < x0 + w; ++x) n += test(At(x, y)) ? 1 : 0;
    }
    return n;
  }
  // The mean change between horizontal and vertical neighbours: low where a picture is calm.
  double Busyness(int x0, int y0, int w, int h) const {
    double sum = 0;
    for (int y = y0; y < y0 + h - 1; ++y) {
      for (int x = x0; x < x0 + w - 1; ++x) {
        const int here = Luma(At(x, y));
        sum += std::abs(here - Luma(At(x + 1, y))) + std::abs(here - Luma(At(x, y + 1)));
      }
    }
    return sum / (2.0 * (w - 1) * (h - 1));
  }

 private:
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

struct Sheet {
  const char* name;
  int tiles;
  int tile_w;
  int tile_h;
};

// Every keyed picture of the game, single pictures as sheets of one tile.
const Sheet kKeyedSheets[] = {
    {"angel3.bmp", 4, 64, 64},  {"angel4.bmp", 4, 64, 64}, {"angel5.bmp", 4, 64, 64}, {"zako1.bmp", 9, 32, 32},
    {"zako3.bmp", 6, 48, 48},   {"zako4.bmp", 4, 64, 64},  {"soul4.bmp", 5, 32, 32},  {"soul5.bmp", 5, 32, 32},
    {"soul6.bmp", 5, 32, 32},   {"death.bmp", 1, 64, 64},  {"cl.bmp", 1, 88, 40},     {"plate1.bmp", 1, 160, 60},
    {"plate2.bmp", 1, 160, 60},
};

class KeyedSheetTest : public testing::TestWithParam<Sheet> {};

TEST_P(KeyedSheetTest, HasTheTileLayoutTheGameCutsItInto) {
  const Sheet s = GetParam();
  const Picture p = Picture::Load(s.name);
  ASSERT_TRUE(p.Loaded()) << s.name << ": " << IMG_GetError();
  EXPECT_EQ(p.Width(), s.tiles * s.tile_w);
  EXPECT_EQ(p.Height(), s.tile_h);
}

TEST_P(KeyedSheetTest, EveryTileShowsAFigureOnTheKey) {
  const Sheet s = GetParam();
  const Picture p = Picture::Load(s.name);
  ASSERT_TRUE(p.Loaded());
  for (int t = 0; t < s.tiles; ++t) {
    const int key = p.Count(t * s.tile_w, 0, s.tile_w, s.tile_h, IsKey);
    EXPECT_GT(key, 0) << s.name << " tile " << t << " has no transparent pixel";
    EXPECT_GT(s.tile_w * s.tile_h - key, s.tile_w * s.tile_h / 8) << s.name << " tile " << t << " is nearly empty";
  }
}

TEST_P(KeyedSheetTest, HasNoPixelBlendedTowardsTheKey) {
  const Sheet s = GetParam();
  const Picture p = Picture::Load(s.name);
  ASSERT_TRUE(p.Loaded());
  EXPECT_EQ(p.Count(0, 0, p.Width(), p.Height(), IsGreenish), 0) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Sprites, KeyedSheetTest, testing::ValuesIn(kKeyedSheets),
                         [](const testing::TestParamInfo<Sheet>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(AngelSheets, FeetRestOnTheBottomEdgeOfEveryTile) {
  for (const char* name : {"angel3.bmp", "angel4.bmp", "angel5.bmp"}) {
    const Picture p = Picture::Load(name);
    ASSERT_TRUE(p.Loaded()) << name;
    for (int t = 0; t < 4; ++t) {
      const auto figure = [](Rgb c) { return !IsKey(c); };
      EXPECT_GT(p.Count(t * 64 + 24, 63, 16, 1, figure), 0) << name << " tile " << t;
    }
  }
}

TEST(CloudPicture, IsAboutEightyWideWithItsTopSixAboveTheCentre) {
  const Picture p = Picture::Load("cl.bmp");
  ASSERT_TRUE(p.Loaded());
  int left = p.Width();
  int right = -1;
  for (int x = 0; x < p.Width(); ++x) {
    if (p.Count(x, 0, 1, p.Height(), [](Rgb c) { return !IsKey(c); }) > 0) {
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  EXPECT_NEAR(right - left + 1, 80, 8);
  // Where the angel's feet land, across the middle of the cloud.
  const int centre_y = p.Height() / 2;
  for (int x = p.Width() / 2 - 16; x <= p.Width() / 2 + 16; x += 8) {
    int top = 0;
    while (top < p.Height() && IsKey(p.At(x, top))) ++top;
    EXPECT_NEAR(top, centre_y - 6, 2) << "column " << x;
  }
}

// Where the HUD writes on each plaque (plaque coordinates), and the colour it writes in.
struct PlateSpot {
  const char* name;
  int x, y, w, h;
};

TEST(Plates, TheHudNumbersLandOnALightOpaquePanel) {
  // The soul count at (85, 610) and the counter at (545, 610) in 22 px digits;
  // the closing text at (525, 610) in 16 px.
  for (const PlateSpot s : {PlateSpot{"plate1.bmp", 85, 30, 48, 22}, PlateSpot{"plate2.bmp", 65, 30, 36, 22},
                            PlateSpot{"plate2.bmp", 45, 30, 80, 16}}) {
    const Picture p = Picture::Load(s.name);
    ASSERT_TRUE(p.Loaded()) << s.name;
    EXPECT_EQ(p.Count(s.x, s.y, s.w, s.h, IsKey), 0) << s.name;
    EXPECT_EQ(p.Count(s.x, s.y, s.w, s.h, [](Rgb c) { return Luma(c) < 160; }), 0) << s.name;
    EXPECT_LT(p.Busyness(s.x, s.y, s.w, s.h), 4.0) << s.name;
  }
}

TEST(Backdrop, CoversThePlayFieldForTheWholeClimb) {
  const Picture p = Picture::Load("bg4.jpg");
  ASSERT_TRUE(p.Loaded()) << IMG_GetError();
  EXPECT_EQ(p.Width(), 640);
  EXPECT_GE(p.Height(), 15000);
}

TEST(Backdrop, RisesFromDuskToTheLightOfHeaven) {
  const Picture p = Picture::Load("bg4.jpg");
  ASSERT_TRUE(p.Loaded());
  const auto mean_luma = [&p](int y0) {
    long sum = 0;
    for (int y = y0; y < y0 + 640; y += 4) {
      for (int x = 0; x < 640; x += 4) sum += Luma(p.At(x, y));
    }
    return sum / (160.0 * 160.0);
  };
  EXPECT_GT(mean_luma(0), mean_luma(p.Height() - 640) + 40.0);
}

struct Screen {
  const char* name;
  int x, y, w, h;  // where the screen's texts are written
};

const Screen kScreens[] = {
    {"title.jpg", 220, 478, 180, 22}, {"end1.bmp", 200, 340, 260, 130}, {"end2.bmp", 200, 340, 260, 130},
    {"end3.bmp", 200, 340, 260, 130}, {"end4.bmp", 200, 340, 260, 130},
};

class ScreenTest : public testing::TestWithParam<Screen> {};

TEST_P(ScreenTest, FillsTheWindowWithoutAKeyPixel) {
  const Picture p = Picture::Load(GetParam().name);
  ASSERT_TRUE(p.Loaded()) << IMG_GetError();
  EXPECT_EQ(p.Width(), 640);
  EXPECT_EQ(p.Height(), 640);
  EXPECT_EQ(p.Count(0, 0, 640, 640, IsKey), 0);
}

TEST_P(ScreenTest, StaysCalmWhereTheTextsAreWritten) {
  const Screen s = GetParam();
  const Picture p = Picture::Load(s.name);
  ASSERT_TRUE(p.Loaded());
  EXPECT_LT(p.Busyness(s.x, s.y, s.w, s.h), 3.0) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

TEST(TitlePicture, ThePromptBandIsDarkSoTheLightRedPromptReads) {
  const Picture p = Picture::Load("title.jpg");
  ASSERT_TRUE(p.Loaded());
  EXPECT_EQ(p.Count(220, 478, 180, 22, [](Rgb c) { return Luma(c) > 90; }), 0);
}

// The icon's bytes as the backend includes them: a comment line, then "0x.., " bytes.
std::vector<std::uint8_t> IconBytes() {
  std::ifstream in("src/platform/sdl/icon_103.inc");
  std::string first;
  std::getline(in, first);
  EXPECT_EQ(first.rfind("//", 0), 0u) << "the first line is a comment";
  std::vector<std::uint8_t> bytes;
  std::string token;
  while (in >> token) bytes.push_back(static_cast<std::uint8_t>(std::stoul(token, nullptr, 16)));
  return bytes;
}

TEST(WindowIcon, IsA24By24PictureWith256Colours) {
  const std::vector<std::uint8_t> bytes = IconBytes();
  ASSERT_GT(bytes.size(), 54u);
  SDL_Surface* icon = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  ASSERT_NE(icon, nullptr) << SDL_GetError();
  EXPECT_EQ(icon->w, 24);
  EXPECT_EQ(icon->h, 24);
  EXPECT_EQ(icon->format->BitsPerPixel, 8);
  ASSERT_NE(icon->format->palette, nullptr);
  EXPECT_EQ(icon->format->palette->ncolors, 256);
  SDL_FreeSurface(icon);
}

// A desktop icon, data/icons/NxN.png, decoded as RGBA.
struct Rgba {
  int r, g, b, a;
};
class DesktopIcon {
 public:
  explicit DesktopIcon(int size) {
    const std::string name = "data/icons/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
    SDL_Surface* decoded = IMG_Load(name.c_str());
    if (decoded == nullptr) return;
    surface_.reset(SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0));
    SDL_FreeSurface(decoded);
  }
  bool Loaded() const { return surface_ != nullptr; }
  int Width() const { return surface_->w; }
  int Height() const { return surface_->h; }
  Rgba At(int x, int y) const {
    const auto* p = static_cast<const std::uint8_t*>(surface_->pixels) + y * surface_->pitch + 4 * x;
    return {p[0], p[1], p[2], p[3]};
  }

 private:
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> surface_{nullptr, &SDL_FreeSurface};
};

class DesktopIconTest : public testing::TestWithParam<int> {};

// Square at its size, with a figure on a transparent ground, hard-edged (every pixel fully
// opaque or fully clear) and drawn in a few colours: nothing smooth-scaled or blurred.
TEST_P(DesktopIconTest, IsACrispFigureOnATransparentSquare) {
  const int size = GetParam();
  const DesktopIcon icon(size);
  ASSERT_TRUE(icon.Loaded()) << IMG_GetError();
  ASSERT_EQ(icon.Width(), size);
  ASSERT_EQ(icon.Height(), size);
  int opaque = 0;
  int partial = 0;
  std::set<int> colours;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const Rgba c = icon.At(x, y);
      if (c.a == 255) {
        ++opaque;
        colours.insert(c.r << 16 | c.g << 8 | c.b);
      } else if (c.a != 0) {
        ++partial;
      }
    }
  }
  EXPECT_EQ(partial, 0) << "pixels neither opaque nor clear";
  EXPECT_GT(opaque, size * size / 3) << "the figure is nearly empty";
  EXPECT_LT(opaque, size * size) << "no transparent ground";
  EXPECT_LE(colours.size(), 32u) << "more colours than pixel art has: a smoothed or blurred icon";
}

INSTANTIATE_TEST_SUITE_P(Sizes, DesktopIconTest, testing::Values(16, 24, 32, 48, 64, 128, 256),
                         [](const testing::TestParamInfo<int>& info) { return "Size" + std::to_string(info.param); });

TEST(DesktopIcon, At24IsTheWindowIconPixelForPixel) {
  const std::vector<std::uint8_t> bytes = IconBytes();
  SDL_Surface* bmp = SDL_LoadBMP_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
  ASSERT_NE(bmp, nullptr) << SDL_GetError();
  const Picture window_icon(bmp);
  const DesktopIcon icon(24);
  ASSERT_TRUE(icon.Loaded());
  int differing = 0;
  for (int y = 0; y < 24; ++y) {
    for (int x = 0; x < 24; ++x) {
      const Rgb w = window_icon.At(x, y);
      const Rgba d = icon.At(x, y);
      const bool same = IsKey(w) ? d.a == 0 : d.a == 255 && d.r == w.r && d.g == w.g && d.b == w.b;
      differing += same ? 0 : 1;
    }
  }
  EXPECT_EQ(differing, 0);
}

// The two largest are the 64 with every pixel a whole square block.
TEST(DesktopIcon, TheLargestAreThe64EnlargedInWholeBlocks) {
  const DesktopIcon small(64);
  ASSERT_TRUE(small.Loaded());
  for (const int size : {128, 256}) {
    const DesktopIcon big(size);
    ASSERT_TRUE(big.Loaded());
    const int f = size / 64;
    int differing = 0;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) {
        const Rgba b = big.At(x, y);
        const Rgba s = small.At(x / f, y / f);
        differing += b.a == s.a && (b.a == 0 || (b.r == s.r && b.g == s.g && b.b == s.b)) ? 0 : 1;
      }
    }
    EXPECT_EQ(differing, 0) << size;
  }
}

struct InstallerPicture {
  const char* name;  // under data/installer/
  int w, h;
};

// The header of the installer's pages and the side picture of its welcome and finish pages, at the
// sizes of their places at 96 dpi.
const InstallerPicture kInstallerPictures[] = {{"header.bmp", 150, 57}, {"side.bmp", 164, 314}};

class InstallerPictureTest : public testing::TestWithParam<InstallerPicture> {};

std::uint32_t LittleEndian(const std::vector<std::uint8_t>& b, std::size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = v << 8 | b[at + i];
  return v;
}

// What the installer's Modern UI loads (through Windows' LoadImage): a BMP with a plain
// BITMAPINFOHEADER, 24 bits a pixel, uncompressed, rows from the bottom.
TEST_P(InstallerPictureTest, IsAnUncompressed24BitBmpOfItsPlace) {
  const InstallerPicture p = GetParam();
  std::ifstream in(std::string("data/installer/") + p.name, std::ios::binary);
  const std::vector<std::uint8_t> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GE(b.size(), 54u) << p.name;
  EXPECT_EQ(b[0], 'B');
  EXPECT_EQ(b[1], 'M');
  EXPECT_EQ(LittleEndian(b, 2, 4), b.size()) << "the file's size as written in it";
  EXPECT_EQ(LittleEndian(b, 14, 4), 40u) << "the header is a BITMAPINFOHEADER";
  EXPECT_EQ(LittleEndian(b, 18, 4), static_cast<std::uint32_t>(p.w));
  EXPECT_EQ(LittleEndian(b, 22, 4), static_cast<std::uint32_t>(p.h)) << "positive: rows from the bottom";
  EXPECT_EQ(LittleEndian(b, 26, 2), 1u) << "planes";
  EXPECT_EQ(LittleEndian(b, 28, 2), 24u) << "bits a pixel";
  EXPECT_EQ(LittleEndian(b, 30, 4), 0u) << "BI_RGB: uncompressed";
  const std::size_t row = (3 * static_cast<std::size_t>(p.w) + 3) / 4 * 4;
  EXPECT_EQ(b.size(), LittleEndian(b, 10, 4) + row * p.h) << "the pixels fill the rest of the file";
}

// A painted scene, as the game's skies are: every pixel drawn (no key colour), in the many colours of
// soft light, lighter at the top (heaven) than at the bottom.
TEST_P(InstallerPictureTest, IsAPaintedSkyWithoutAKeyPixel) {
  const InstallerPicture p = GetParam();
  const Picture picture = Picture::LoadPath(std::string("data/installer/") + p.name);
  ASSERT_TRUE(picture.Loaded()) << IMG_GetError();
  ASSERT_EQ(picture.Width(), p.w);
  ASSERT_EQ(picture.Height(), p.h);
  EXPECT_EQ(picture.Count(0, 0, p.w, p.h, IsKey), 0);
  std::set<int> colours;
  for (int y = 0; y < p.h; ++y) {
    for (int x = 0; x < p.w; ++x)
      colours.insert(picture.At(x, y).r << 16 | picture.At(x, y).g << 8 | picture.At(x, y).b);
  }
  EXPECT_GT(colours.size(), 1000u) << "a flat picture, not a painted sky";
  const auto mean_luma = [&](int y0) {
    long sum = 0;
    for (int x = 0; x < p.w; ++x) sum += Luma(picture.At(x, y0));
    return sum / static_cast<double>(p.w);
  };
  EXPECT_GT(mean_luma(0), mean_luma(p.h - 1) + 20.0);
}

INSTANTIATE_TEST_SUITE_P(Pages, InstallerPictureTest, testing::ValuesIn(kInstallerPictures),
                         [](const testing::TestParamInfo<InstallerPicture>& info) {
                           std::string name = info.param.name;
                           return name.substr(0, name.find('.'));
                         });

}  // namespace
