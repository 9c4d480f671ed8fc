// The draw pass of a frame: its order, the backdrop and the HUD.
#include "presentation/draw_frame.h"

#include "game_test.h"

namespace {

using Calls = std::vector<std::string>;

// Gives each kind of picture its own handle, 1 to 7, so the image number in a logged call tells
// what was drawn. All tiles of a set share one handle, which keeps the expected log independent of
// the animation step.
class DrawFrameTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.backdrop_image = 1;
    game.cloud_image = 2;
    game.plate1_image = 3;
    game.plate2_image = 4;
    for (std::int32_t& tile : game.angel_stand_tiles) tile = 5;
    for (std::int32_t& tile : game.enemy1_tiles) tile = 6;
    for (std::int32_t& tile : game.soul_tiles[0]) tile = 7;
    // The log shows these colours in decimal: 0xff0000 as 16711680 and 0x0000ff as 255.
    game.hud_red = 0xff0000;
    game.hud_blue = 0x0000ff;
  }
};

TEST_F(DrawFrameTest, EverythingIsDrawnInItsOrderUnderTheHud) {
  game.clouds[0] = Cloud{true, 100.0f, 110.0f, 2.5f};
  game.enemies[0] = Enemy{true, kImp, 200.0f, 210.0f, 2.5f, 2.5f, 16.0f, 3};
  game.souls[0] = Soul{true, 0, 300.0f, 310.0f, 2.5f, 0.0f, 16.0f};
  game.lost_souls[0] = LostSoul{true, 0, 400.0f, 410.0f, 3.0f, -3.0f};
  game.soul_count = 12;
  // The counter shows a tenth of the frame number, so 123 also reads "12"; only position and
  // colour tell it from the soul count.
  game.frame_count = 123;

  DrawFrame();

  const Calls expected = {
      "SetClipRect(0, 0, 640, 640)",
      "DrawImage(0, -14114, 1, 0)",
      "SetClipRect(0, 0, 640, 640)",
      "DrawImageRotated(320, 320, 1, 0, 5, 1, 0)",  // the angel
      "DrawImageRotated(100, 110, 1, 0, 2, 1, 0)",  // a cloud, over the angel
      "DrawImageRotated(200, 210, 1, 0, 6, 1, 0)",  // an enemy
      "DrawImageRotated(300, 310, 1, 0, 7, 1, 0)",  // a soul
      "DrawImageRotated(400, 410, 1, 0, 7, 1, 0)",  // a lost soul
      "DrawImageRotated(320, 355, 1, 0, 2, 1, 0)",  // the cloud under the waiting angel
      "DrawImage(0, 580, 3, 1)",
      "DrawImage(480, 580, 4, 1)",
      "SetTextStyle(3)",
      "SetTextSize(22)",
      "DrawTextFormatted(85, 610, 255, \"12\")",
      "DrawTextFormatted(545, 610, 16711680, \"12\")",
  };
  // The whole log is compared, so a missing, extra or swapped call fails the test.
  EXPECT_EQ(platform().calls, expected);
}

// The counter is the frame number divided by 10 and truncated: 9 gives 0, 10 gives 1, 6599 gives
// 659. Frame 6600 is the last to show it.
TEST_F(DrawFrameTest, CounterGivesWayToTheClosingTextAfterFrame6600) {
  const struct {
    int frame;
    Calls tail;
  } cases[] = {
      {9,
       {"SetTextSize(22)", "DrawTextFormatted(85, 610, 255, \"0\")", "DrawTextFormatted(545, 610, 16711680, \"0\")"}},
      {10,
       {"SetTextSize(22)", "DrawTextFormatted(85, 610, 255, \"0\")", "DrawTextFormatted(545, 610, 16711680, \"1\")"}},
      {6599,
       {"SetTextSize(22)", "DrawTextFormatted(85, 610, 255, \"0\")", "DrawTextFormatted(545, 610, 16711680, \"659\")"}},
      {6600,
       {"SetTextSize(22)", "DrawTextFormatted(85, 610, 255, \"0\")", "DrawTextFormatted(545, 610, 16711680, \"660\")"}},
      {6601,
       {"DrawTextFormatted(85, 610, 255, \"0\")", "SetTextSize(16)",
        "DrawTextFormatted(525, 610, 16711680, \"あと少し！\")"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.frame);
    platform().calls.clear();
    game.frame_count = c.frame;
    DrawHud();
    const Calls& calls = platform().calls;
    // Needs at least three logged calls. In the closing case the size changes between the two
    // texts, so the tail starts at the soul count.
    EXPECT_EQ(Calls(calls.end() - 3, calls.end()), c.tail);
  }
}

TEST_F(DrawFrameTest, TheSoulCountIsDrawnAt22EvenAfterTheClosingTextShrankTheFont) {
  game.frame_count = 7000;
  game.soul_count = 104;
  // This first pass ends with the font at size 16, the state the second pass has to cope with.
  DrawHud();
  platform().calls.clear();
  DrawHud();
  // Entries 0 to 2 are the two plates and the text style.
  EXPECT_EQ(platform().calls[3], "SetTextSize(22)");
  EXPECT_EQ(platform().calls[4], "DrawTextFormatted(85, 610, 255, \"104\")");
}

}  // namespace
