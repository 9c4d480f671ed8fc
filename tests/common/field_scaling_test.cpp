// Where the field goes in a window of any size (a table), and the size the window opens at.
#include "platform/common/field_scaling.h"

#include <gtest/gtest.h>

namespace {

using platform::FieldOnScreen;
using platform::PlaceField;

struct PlaceCase {
  const char* what;
  int output_width, output_height;  // the renderer's output, in pixels
  bool integer_scale;
  int largest_factor;
  FieldOnScreen expected;
};

const PlaceCase kPlaceCases[] = {
    {"the field's own size", 640, 640, false, 16, {0, 0, 640, 640, 1, false}},
    {"twice, exactly", 1280, 1280, false, 16, {0, 0, 1280, 1280, 2, false}},
    {"full HD full screen: 1.6875, up 2 then smoothly down", 1920, 1080, false, 16, {420, 0, 1080, 1080, 2, true}},
    {"one pixel past 1", 641, 641, false, 16, {0, 0, 641, 641, 2, true}},
    {"wide window: bars beside", 1000, 700, false, 16, {150, 0, 700, 700, 2, true}},
    {"tall window: bars above and below", 700, 1000, false, 16, {0, 150, 700, 700, 2, true}},
    {"odd margin rounds down", 1921, 1080, false, 16, {420, 0, 1080, 1080, 2, true}},
    {"4K full screen: 3.375, up 4", 3840, 2160, false, 16, {840, 0, 2160, 2160, 4, true}},
    {"HiDPI: 960 points of 1920 pixels is 3 times, exactly", 1920, 1920, false, 16, {0, 0, 1920, 1920, 3, false}},
    {"HiDPI: a 1000 x 700-point window at 2 pixels a point", 2000, 1400, false, 16, {300, 0, 1400, 1400, 3, true}},
    {"smaller than the field: smoothly down", 300, 200, false, 16, {50, 0, 200, 200, 1, true}},
    {"a tiny window still shows a pixel", 1, 1, false, 16, {0, 0, 1, 1, 1, true}},
    {"no window area: nothing", 0, 0, false, 16, {0, 0, 0, 0, 1, false}},
    {"the textures' limit caps the whole factor", 8000, 8000, false, 4, {0, 0, 8000, 8000, 4, true}},
    {"--integer-scale, full HD: once, in the middle", 1920, 1080, true, 16, {640, 220, 640, 640, 1, false}},
    {"--integer-scale, 4K: three times", 3840, 2160, true, 16, {960, 120, 1920, 1920, 3, false}},
    {"--integer-scale, 1000 x 700", 1000, 700, true, 16, {180, 30, 640, 640, 1, false}},
    {"--integer-scale, HiDPI 2000 x 1400", 2000, 1400, true, 16, {360, 60, 1280, 1280, 2, false}},
    {"--integer-scale below once: shrunk to fit", 300, 200, true, 16, {50, 0, 200, 200, 1, true}},
};

TEST(FieldPlacementTest, AsLargeAsFitsCentredWithTheWholeFactorAtOrAboveIt) {
  for (const PlaceCase& c : kPlaceCases) {
    SCOPED_TRACE(c.what);
    const FieldOnScreen got = PlaceField(c.output_width, c.output_height, 640, 640, c.integer_scale, c.largest_factor);
    const FieldOnScreen& want = c.expected;
    EXPECT_EQ(got.x, want.x);
    EXPECT_EQ(got.y, want.y);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.whole_factor, want.whole_factor);
    EXPECT_EQ(got.smooth, want.smooth);
  }
}

TEST(FieldPlacementTest, TheWindowOpensAtTheLargestWholeMultipleWithinNinetyPercentOfTheDesktop) {
  struct {
    int usable_width, usable_height, scale;
  } const cases[] = {
      {1920, 1050, 1},  // full HD less a panel: 945 high fits once
      {2560, 1400, 1},  // 1260: not yet twice
      {2560, 1440, 2},  // 1296: twice
      {3840, 2110, 2},  // 4K less a panel: 1899
      {3840, 2160, 3},  // 1944
      {7680, 4320, 6},  // 8K: 3888
      {1024, 768, 1},   // 691
      {800, 600, 1},    // too small for once: once all the same
      {0, 0, 1},        // no desktop to speak of
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::OpeningScale(c.usable_width, c.usable_height, 640, 640), c.scale)
        << c.usable_width << " x " << c.usable_height;
  }
}

}  // namespace
