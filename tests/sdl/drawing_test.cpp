// Clearing, the clip rectangle, rectangles and the back buffer across presents.
#include "backend_test.h"

namespace backend_test {
namespace {

using DrawingTest = BackendTest;

TEST_F(DrawingTest, ClearFillsTheWholeTargetWhateverTheClipRectangle) {
  SetClipRect(10, 10, 20, 20);
  SetClearColor(1, 2, 3);
  ClearDrawTarget();
  EXPECT_EQ(Pixels().Count(0x010203), kSize * kSize);
}

// The clip rectangle holds (left, top) and leaves out (right, bottom).
void ExpectClippedTo(const Pixels& pixels, int left, int top, int right, int bottom) {
  EXPECT_EQ(pixels.Count(kWhite), (right - left) * (bottom - top));
  EXPECT_EQ(pixels(left, top), kWhite);
  EXPECT_EQ(pixels(right - 1, bottom - 1), kWhite);
  EXPECT_EQ(pixels(left - 1, top), kGrey);
  EXPECT_EQ(pixels(left, top - 1), kGrey);
  EXPECT_EQ(pixels(right, bottom - 1), kGrey);
  EXPECT_EQ(pixels(right - 1, bottom), kGrey);
}

TEST_F(DrawingTest, ClipRectangleLimitsEveryLaterDraw) {
  SetClipRect(10, 20, 30, 60);
  DrawRectangle(0, 0, kSize, kSize, MakeColor(255, 255, 255), 1);
  ExpectClippedTo(Pixels(), 10, 20, 30, 60);
}

TEST_F(DrawingTest, ClipRectangleOutlivesAPresent) {
  SetClipRect(10, 20, 30, 60);
  PresentFrame();  // draws to the window, then back to the back buffer
  DrawRectangle(0, 0, kSize, kSize, MakeColor(255, 255, 255), 1);
  ExpectClippedTo(Pixels(), 10, 20, 30, 60);
}

TEST_F(DrawingTest, ClipRectangleIsClampedToTheDrawArea) {
  SetClipRect(-50, -50, 700, 700);
  DrawRectangle(0, 0, kSize, kSize, MakeColor(255, 255, 255), 1);
  EXPECT_EQ(Pixels().Count(kWhite), kSize * kSize);
}

TEST_F(DrawingTest, FilledRectangleLeavesOutItsRightAndBottomEdges) {
  DrawRectangle(5, 7, 8, 9, MakeColor(255, 255, 255), 1);
  const Pixels pixels;
  EXPECT_EQ(pixels.Count(kWhite), 3 * 2);
  const Pixels::Box box = pixels.InkBounds(kGrey);
  EXPECT_EQ(box.left, 5);
  EXPECT_EQ(box.top, 7);
  EXPECT_EQ(box.right, 7);
  EXPECT_EQ(box.bottom, 8);
}

TEST_F(DrawingTest, MakeColorGivesTheColourDrawn) {
  DrawRectangle(0, 0, 1, 1, MakeColor(12, 34, 56), 1);
  EXPECT_EQ(Pixels()(0, 0), 0x0C2238u);
}

TEST_F(DrawingTest, BackBufferKeepsItsContentAfterAPresent) {
  DrawRectangle(100, 100, 200, 200, MakeColor(255, 255, 255), 1);
  const Pixels before;
  PresentFrame();
  PresentFrame();
  EXPECT_TRUE(Pixels() == before);
}

// A clear followed by a picture drawn opaque over the whole back buffer is never seen; it is
// seen wherever the picture leaves a pixel: outside the clip rectangle, beyond the picture's
// edges, or through its keyed pixels.
struct ClearThenPicture {
  const char* name;
  SDL_Rect clip;  // left, top, right, bottom
  int x;
  int y;
  int transparent;
  int probe_x;
  int probe_y;
  std::uint32_t shown;
};

constexpr std::uint32_t kRed = 0xFF0000;
constexpr std::uint32_t kCleared = 0x010203;

class ClearThenPictureTest : public BackendTest, public ::testing::WithParamInterface<ClearThenPicture> {};

TEST_P(ClearThenPictureTest, TheClearShowsWhereThePictureLeavesAPixel) {
  const ClearThenPicture& c = GetParam();
  // Red, with one pixel of the colour key at (1, 1).
  const std::string path =
      SaveBmp("field.bmp", kSize, kSize, [](int x, int y) { return x == 1 && y == 1 ? kGreen : kRed; });
  const int picture = LoadImageFile(path.c_str(), 0);
  PresentFrame();                                                  // the picture is decoded once a frame has been shown
  DrawRectangle(0, 0, kSize, kSize, MakeColor(255, 255, 255), 1);  // what a skipped clear would leave
  SetClipRect(c.clip.x, c.clip.y, c.clip.w, c.clip.h);
  SetClearColor(1, 2, 3);
  ClearDrawTarget();
  DrawImage(c.x, c.y, picture, c.transparent);
  EXPECT_EQ(Pixels()(c.probe_x, c.probe_y), c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ClearThenPictureTest,
    ::testing::Values(ClearThenPicture{"OpaqueOverEverything", {0, 0, kSize, kSize}, 0, 0, 0, 1, 1, kGreen},
                      ClearThenPicture{"ClippedToTheLeftHalf", {0, 0, kSize / 2, kSize}, 0, 0, 0, 400, 5, kCleared},
                      ClearThenPicture{"MovedRightByTwo", {0, 0, kSize, kSize}, 2, 0, 0, 0, 5, kCleared},
                      ClearThenPicture{"RaisedByTwo", {0, 0, kSize, kSize}, 0, -2, 0, 5, kSize - 1, kCleared},
                      ClearThenPicture{"KeyedPixelDrawnTransparent", {0, 0, kSize, kSize}, 0, 0, 1, 1, 1, kCleared}),
    [](const ::testing::TestParamInfo<ClearThenPicture>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace backend_test
