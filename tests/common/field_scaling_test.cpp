// Where the field goes in a window of any size (a table), and the size the window opens at (tables).
#include "platform/common/field_scaling.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using platform::FieldOnScreen;
using platform::PlaceField;

// Checks where a 640 x 640 field lands in a given output, and how large a window opens on a given
// desktop. Both answers are worked out from numbers passed in, so no window or renderer is created
// here. Tables pair an input with its expected result, and a loop compares the two member by
// member under the row's label. A last sweep over thousands of desktop sizes checks rules instead
// of fixed results, which covers sizes between the rows.
struct PlaceCase {
  const char* what;
  int output_width, output_height;  // the renderer's output, in pixels
  // When true, the field takes the largest whole multiple that fits: a height of 1080 holds 640
  // once, so y is (1080 - 640) / 2 = 220. An output below 640 holds none, and the field is shrunk
  // as it is without the option.
  bool integer_scale;
  // Limits whole_factor, not the size drawn: 8000 is 12.5 fields, which would round up to 13, but
  // a limit of 4 gives factor 4 with the field still 8000 wide.
  int largest_factor;
  FieldOnScreen expected;
};

// Without integer scaling the side is the shorter edge of the output and the factor is side / 640
// rounded up, at least 1. For 1920 x 1080 the side is 1080, x is (1920 - 1080) / 2 = 420 and
// 1.6875 becomes 2; smooth is true because 2 x 640 = 1280 must still come down to 1080.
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

using platform::Decorations;
using platform::Extent;
using platform::kAssumedDecorations;
using platform::OpeningSize;
using platform::OpeningSizeOf;

// An eighth of this is 80 and a quarter is 160, the step and the floor of the automatic sizes
// below, so a change here means working out the expected sizes again.
constexpr Extent kField{640, 640};

// The size the game chooses by itself, on the desktops players have (their usable areas, in
// points, less a panel or a dock).
TEST(OpeningSizeTest, TheWindowOpensAsLargeAsFitsAtAWholeMultipleOrElseInEighths) {
  struct {
    const char* what;
    // Frame and margin come off this first. With the assumed decorations they take 32 points of
    // width and 72 of height, so 1920 x 1040 leaves a room of 1888 x 968. A zero extent means the
    // desktop is unknown.
    Extent usable;
    Decorations decorations;
    // The shorter side of the room decides. Of 968 points, once would fill only 66 %, so twelve
    // eighths, 960, are taken; of 2048 on the 4K row, three whole fields fill 94 % and win over 25
    // eighths, 2000.
    Extent expected;
  } const cases[] = {
      {"1080p less a panel: one and a half times (once would fill two thirds)",
       {1920, 1040},
       kAssumedDecorations,
       {960, 960}},
      {"1080p under a 32-point bar, its 37-point title bar told", {1920, 1048}, {37, 0, 0, 0}, {960, 960}},
      {"1440p less a panel: twice", {2560, 1400}, kAssumedDecorations, {1280, 1280}},
      {"4K less a panel: three times", {3840, 2120}, kAssumedDecorations, {1920, 1920}},
      {"8K: six times", {7680, 4280}, kAssumedDecorations, {3840, 3840}},
      {"1600 x 900: once, which fills most of the room", {1600, 860}, kAssumedDecorations, {640, 640}},
      {"1920 x 1200: thirteen eighths", {1920, 1160}, kAssumedDecorations, {1040, 1040}},
      {"a portrait 1080 x 1920: as wide as fits", {1080, 1880}, kAssumedDecorations, {1040, 1040}},
      {"800 x 600: smaller than the field, in eighths", {800, 600}, kAssumedDecorations, {480, 480}},
      {"a tiny 320 x 240: a quarter", {320, 240}, kAssumedDecorations, {160, 160}},
      {"tinier still: never below a quarter", {200, 100}, kAssumedDecorations, {160, 160}},
      {"HiDPI, 4K at 200 % (1920 x 1080 points): 960 points, three times in pixels",
       {1920, 1048},
       kAssumedDecorations,
       {960, 960}},
      {"HiDPI, a 2880 x 1800 laptop at 200 %: 640 points, twice in pixels",
       {1440, 875},
       kAssumedDecorations,
       {640, 640}},
      {"a desktop just tall enough for twice with the assumed title bar",
       {2560, 1352},
       kAssumedDecorations,
       {1280, 1280}},
      {"the same with a taller frame told: fifteen eighths", {2560, 1352}, {48, 2, 2, 2}, {1200, 1200}},
      {"no desktop known: the field's own size", {0, 0}, kAssumedDecorations, {640, 640}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OpeningSize got = OpeningSizeOf(c.usable, c.decorations, kField, 0, std::nullopt);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_FALSE(got.scale_refused);
  }
}

// --scale N where it fits, else what fits (and the refusal is told); a size remembered from
// before, kept within the room; the command line before what was remembered.
TEST(OpeningSizeTest, AScaleAskedOrASizeRememberedIsKeptWithinTheRoom) {
  struct {
    const char* what;
    Extent usable;
    // 0 means that no scale was asked. One that does not fit gives way to the automatic size, not
    // to the next lower scale: 2 on 1920 x 1040 needs 1280 of 968 points, and 960 comes back.
    int asked_scale;
    // Need not be square or in eighths. Each direction is cut to the room by itself, 3000 x 2000
    // to 1888 x 968, and cutting it does not count as a refusal.
    std::optional<Extent> remembered;
    Extent expected;
    bool refused;
  } const cases[] = {
      {"--scale 2 on 1440p: fits", {2560, 1400}, 2, std::nullopt, {1280, 1280}, false},
      {"--scale 1 on 1080p: once, as asked", {1920, 1040}, 1, std::nullopt, {640, 640}, false},
      {"--scale 2 on 1080p: what fits", {1920, 1040}, 2, std::nullopt, {960, 960}, true},
      {"--scale 3 on 4K: fits", {3840, 2120}, 3, std::nullopt, {1920, 1920}, false},
      {"--scale 4 on 4K: three times", {3840, 2120}, 4, std::nullopt, {1920, 1920}, true},
      {"--scale 1 on 800 x 600: smaller than asked", {800, 600}, 1, std::nullopt, {480, 480}, true},
      {"--scale 3 on a desktop of unknown size: as asked", {0, 0}, 3, std::nullopt, {1920, 1920}, false},
      {"remembered 1000 x 700 on 1080p: as it was", {1920, 1040}, 0, Extent{1000, 700}, {1000, 700}, false},
      {"remembered larger than the room: the room", {1920, 1040}, 0, Extent{3000, 2000}, {1888, 968}, false},
      {"remembered tiny: a quarter of the field at least", {1920, 1040}, 0, Extent{50, 50}, {160, 160}, false},
      {"--scale before a remembered size", {1920, 1040}, 1, Extent{1000, 700}, {640, 640}, false},
      {"remembered, on a desktop of unknown size: as it was", {0, 0}, 0, Extent{3000, 2000}, {3000, 2000}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const OpeningSize got = OpeningSizeOf(c.usable, kAssumedDecorations, kField, c.asked_scale, c.remembered);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    EXPECT_EQ(got.scale_refused, c.refused);
  }
}

// On any desktop with room for more than a quarter of the field, the window's frame keeps the
// margin on every side, and the window is a whole number of eighths of the field.
TEST(OpeningSizeTest, TheFrameAlwaysFitsTheDesktopWithItsMargin) {
  const Decorations frame{30, 3, 5, 3};
  int checked = 0;
  // The steps 53 and 41 share no factor with 80, so the desktops fall at varying distances from
  // the next eighth.
  for (int width = 400; width <= 8000; width += 53) {
    for (int height = 300; height <= 5000; height += 41) {
      const OpeningSize got = OpeningSizeOf({width, height}, frame, kField, 0, std::nullopt);
      ASSERT_EQ(got.width, got.height) << width << " x " << height;
      ASSERT_EQ(got.width % 80, 0) << width << " x " << height;
      // At this floor the window may be larger than the room, so the margin cannot be demanded.
      if (got.width == 160) continue;  // the smallest, whatever the desktop
      ASSERT_LE(got.width + frame.left + frame.right + 2 * platform::kDesktopMargin, width) << width << " x " << height;
      ASSERT_LE(got.height + frame.top + frame.bottom + 2 * platform::kDesktopMargin, height)
          << width << " x " << height;
      ++checked;
    }
  }
  // Keeps the sweep from passing because nearly everything was skipped: the loops visit 144 x 115
  // = 16560 desktops.
  EXPECT_GT(checked, 10000);
}

}  // namespace
