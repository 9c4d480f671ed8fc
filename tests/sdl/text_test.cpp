// Text in the default face: coverage of the game's texts, size, styles, line breaks, the
// formatting bound and the glyph cache.
#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "backend_test.h"

namespace backend_test {
namespace {

constexpr std::uint32_t kBlue = 0x0000FF;

class GameTextTest : public BackendTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(GameTextTest, DefaultFaceHasEveryCharacter) {
  EXPECT_EQ(sdl_backend::MissingGlyphs(GetParam()), 0) << GetParam();
}

INSTANTIATE_TEST_SUITE_P(Texts, GameTextTest,
                         ::testing::Values("操作説明", "方向キー　←→で移動", "SPACEキーでジャンプ",
                                           "押しっぱなしで滑空", "あなたは", "の魂を天国へ導きました\n",
                                           "RETURNキーでもう一度", "あと少し！", "PLEASE PUSH RETURN KEY",
                                           "0123456789"));

using TextTest = BackendTest;

// Fontconfig made to prefer a face without Japanese for "monospace": the search still finds a
// face with every character the game writes, because it asks for those characters.
class FontSearchTest : public BackendTest {
 protected:
  void SetUp() override {
    const std::string folder =
        (std::filesystem::temp_directory_path() / ("volukira fonts " + std::to_string(getpid()))).string() + "/";
    std::filesystem::create_directories(folder);
    folder_ = folder;
    const std::string config = folder + "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig>\n"
                             "  <dir>/usr/share/fonts/truetype/dejavu</dir>\n"
                             "  <dir>/usr/share/fonts/opentype/ipafont-gothic</dir>\n"
                             "  <cachedir>" +
                                 folder +
                                 "cache</cachedir>\n"
                                 "  <alias binding=\"strong\"><family>monospace</family>"
                                 "<prefer><family>DejaVu Sans Mono</family></prefer></alias>\n"
                                 "</fontconfig>\n";
    setenv("FONTCONFIG_FILE", config.c_str(), 1);
    BackendTest::SetUp();
  }
  void TearDown() override {
    BackendTest::TearDown();
    unsetenv("FONTCONFIG_FILE");
    std::filesystem::remove_all(folder_);
  }

 private:
  std::string folder_;
};

TEST_F(FontSearchTest, AFaceWithEveryCharacterOfTheGameIsFoundBeforeAPreferredOneWithout) {
  if (!std::filesystem::exists("/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf")) {
    GTEST_SKIP() << "needs fonts-dejavu-core";
  }
  EXPECT_EQ(sdl_backend::MissingGlyphs("操作説明あと少し！RETURNキーでもう一度"), 0);
}

TEST_F(TextTest, FirstLineHangsFromItsTopLeftCornerAtTheSizeSet) {
  for (int size : {16, 22}) {
    ClearDrawTarget();
    SetTextSize(size);
    DrawTextAt(100, 200, "操作説明", MakeColor(255, 255, 255), 0);
    const Pixels::Box box = Pixels().InkBounds(kGrey);
    SCOPED_TRACE(size);
    EXPECT_GE(box.left, 100);
    EXPECT_LE(box.left, 100 + size / 4);
    EXPECT_GE(box.top, 200);
    EXPECT_LE(box.bottom, 200 + size + 1);
    EXPECT_GE(box.bottom - box.top + 1, size * 3 / 4);      // the glyphs fill most of the size
    EXPECT_GE(box.right - box.left + 1, 4 * size * 3 / 4);  // four full-width characters
  }
}

// What each style leaves on a grey ground for white text with a blue outline colour.
struct StyleCase {
  int style;
  bool outline;  // pixels of the outline colour
  bool smooth;   // pixels between the text colour and the ground
};

class TextStyleTest : public BackendTest, public ::testing::WithParamInterface<StyleCase> {};

TEST_P(TextStyleTest, OutlineAndSmoothingFollowTheStyleBits) {
  const StyleCase& c = GetParam();
  SetTextStyle(c.style);
  DrawTextAt(100, 100, "魂0", MakeColor(255, 255, 255), MakeColor(0, 0, 255));
  const Pixels pixels;
  EXPECT_GT(pixels.Count(kWhite), 20);
  EXPECT_EQ(pixels.Count(kBlue) > 0, c.outline);
  const int other = kSize * kSize - pixels.Count(kWhite) - pixels.Count(kBlue) - pixels.Count(kGrey);
  EXPECT_EQ(other > 0, c.smooth);
}

INSTANTIATE_TEST_SUITE_P(Styles, TextStyleTest,
                         ::testing::Values(StyleCase{0, false, false}, StyleCase{1, true, false},
                                           StyleCase{2, false, true}, StyleCase{3, true, true}));

TEST_F(TextTest, OutlineIsOnePixelWideAroundTheGlyphs) {
  SetTextStyle(1);
  DrawTextAt(100, 100, "魂0", MakeColor(255, 255, 255), MakeColor(0, 0, 255));
  const Pixels pixels;
  auto white_near = [&](int x, int y) {
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        if (pixels(x + dx, y + dy) == kWhite) return true;
      }
    }
    return false;
  };
  for (int y = 90; y < 130; ++y) {
    for (int x = 90; x < 140; ++x) {
      if (pixels(x, y) == kBlue) {
        EXPECT_TRUE(white_near(x, y)) << x << ", " << y;
      }
      // Every glyph pixel on the glyph's edge has the outline next to it.
      if (pixels(x, y) == kWhite) {
        EXPECT_NE(pixels(x - 1, y), kGrey) << "no outline left of " << x << ", " << y;
      }
    }
  }
}

TEST_F(TextTest, TrailingLineBreakLeavesNoMark) {
  DrawTextAt(200, 410, "の魂を天国へ導きました", MakeColor(255, 0, 0), 0);
  const Pixels without;
  ClearDrawTarget();
  DrawTextAt(200, 410, "の魂を天国へ導きました\n", MakeColor(255, 0, 0), 0);
  EXPECT_TRUE(Pixels() == without);
}

TEST_F(TextTest, LineBreakStartsTheNextLineBelowAtTheSameLeftEdge) {
  DrawTextAt(100, 100, "あ", MakeColor(255, 255, 255), 0);
  const Pixels::Box first = Pixels().InkBounds(kGrey);
  ClearDrawTarget();
  DrawTextAt(100, 100, "\nあ", MakeColor(255, 255, 255), 0);
  const Pixels::Box second = Pixels().InkBounds(kGrey);
  EXPECT_EQ(second.left, first.left);
  EXPECT_GE(second.top, first.bottom);
}

TEST_F(TextTest, FormattedTextDrawsAsTheTextItFormats) {
  DrawTextFormatted(85, 610, MakeColor(0, 0, 255), "%d", 4096);
  const Pixels formatted;
  ClearDrawTarget();
  DrawTextAt(85, 610, "4096", MakeColor(0, 0, 255), 0);
  EXPECT_TRUE(Pixels() == formatted);
}

// Control characters leave no mark and take no room, so a run of them pushes the end of
// a text past the 2048-byte buffer and only what fits is drawn.
TEST_F(TextTest, FormattedTextStopsAtItsBufferOf2048Bytes) {
  const std::string padding(2046, '\x01');
  DrawTextFormatted(100, 100, MakeColor(255, 255, 255), "%sXY", padding.c_str());
  const Pixels formatted;
  ClearDrawTarget();
  DrawTextAt(100, 100, "X", MakeColor(255, 255, 255), 0);
  EXPECT_TRUE(Pixels() == formatted);
}

// The progress counter of the HUD: once each digit has been drawn, and a number as long as
// any to come (SDL keeps the draw commands of the busiest frame so far for reuse), drawing
// and presenting a new number every frame makes no texture and asks SDL for no memory.
TEST_F(TextTest, ChangingNumberAllocatesNothingOnceWarm) {
  sdl_backend::SetFramePacing(false);
  SetTextStyle(3);
  SetTextSize(22);
  auto frame = [](int counter) {
    DrawTextFormatted(545, 610, MakeColor(255, 0, 0), "%d", counter);
    PresentFrame();
  };
  for (int counter = 0; counter <= 100; ++counter) frame(counter);
  const SdlAllocations allocations;
  for (int counter = 101; counter <= 660; ++counter) frame(counter);
  EXPECT_EQ(allocations.made(), 0);
}

// Once a frame with text at a size has been shown, every text of the game at that size, in any
// style, draws from glyphs already rendered: the closing text that first shows late in a run
// renders none. The first frame renders only what it shows.
TEST_F(TextTest, EveryTextOfTheGameIsReadyOnceItsSizeHasBeenShown) {
  sdl_backend::SetFramePacing(false);
  SetTextStyle(3);
  SetTextSize(16);
  DrawTextFormatted(545, 610, MakeColor(255, 0, 0), "%d", 1);
  EXPECT_EQ(sdl_backend::RenderedGlyphs(), 2) << "the digit and its outline";
  PresentFrame();
  const int rendered = sdl_backend::RenderedGlyphs();
  for (const int style : {0, 1, 2, 3}) {
    SetTextStyle(style);
    DrawTextFormatted(525, 610, MakeColor(255, 0, 0), "あと少し！");
    DrawTextAt(200, 410, "の魂を天国へ導きました\n", MakeColor(255, 0, 0), 0);
    DrawTextFormatted(280, 380, MakeColor(0, 255, 0), "%d", 1234567890);
  }
  EXPECT_EQ(sdl_backend::RenderedGlyphs(), rendered);
  SetTextSize(22);
  DrawTextFormatted(85, 610, MakeColor(0, 0, 255), "%d", 7);
  PresentFrame();
  EXPECT_GT(sdl_backend::RenderedGlyphs(), rendered) << "a new size renders its own";
}

// A face and a glyph handed out stay where they are while texts of many other sizes are drawn:
// the stores grow beside them, never move them.
TEST_F(TextTest, AFaceAndAGlyphStayPutWhileTheStoresGrow) { EXPECT_TRUE(sdl_backend::TextStoresKeepTheirPlaces(40)); }

}  // namespace
}  // namespace backend_test
