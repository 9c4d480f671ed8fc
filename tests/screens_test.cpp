// The title, instructions and ending screens, and the reset between runs.
#include "flow/screens.h"

#include <algorithm>
#include <cstring>

#include "game_test.h"

namespace {

using Calls = std::vector<std::string>;

class ScreensTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.title_image = 50;
    // Each image gets a handle of its own, 61 to 64, so the handle in a recorded DrawImage call
    // tells which ending was chosen. Index 0 is the picture for the most souls.
    for (int i = 0; i < 4; ++i) game.ending_images[i] = 61 + i;  // end1..end4
  }
};

TEST_F(ScreensTest, TitleLeavesOnReturnOrEscapeAndWaitsOtherwise) {
  for (int key : {kKeyReturn, kKeyEscape}) {
    SCOPED_TRACE(key);
    SetUp();
    // Nothing for the first 40 ms, then the key.
    platform().key_down = [key](int asked) { return asked == key && platform().clock_ms >= 40; };

    TitleScreen();

    // The key check is the last call, so nothing is drawn, played or waited for once the key is
    // seen down.
    EXPECT_EQ(platform().calls.back(), "IsKeyDown(" + std::to_string(key) + ")");
    // The key goes down at 40 ms on the fake clock; 16 of those are left to other calls, and the
    // remaining 24 must pass in one-millisecond waits.
    EXPECT_EQ(fake::CountStartingWith("WaitMilliseconds(1)"), 40 - 16);
    EXPECT_EQ(fake::CallsNamed({"PlayMusicFile"}), Calls{"PlayMusicFile(\"file/title.mp3\", 1)"});
    EXPECT_EQ(fake::CountStartingWith("ClearDrawTarget"), 0);  // the picture goes over what was there
  }
}

TEST_F(ScreensTest, InstructionsIgnoreReturnForHalfASecond) {
  // Return is held from the start, so the screen leaves at its first look at the keyboard. The
  // last four calls then prove that the 500 ms wait comes before that look.
  platform().key_down = [](int key) { return key == kKeyReturn; };

  InstructionsScreen();

  const Calls expected_tail = {"PresentFrame()", "WaitMilliseconds(500)", "PumpMessages()", "IsKeyDown(28)"};
  const Calls& calls = platform().calls;
  EXPECT_EQ(Calls(calls.end() - 4, calls.end()), expected_tail);
}

TEST_F(ScreensTest, EndingShowsWhiteThenThePictureThenTheResult) {
  game.soul_count = 57;
  // Asking to close at once ends the ending screen at its first PumpMessages, which is why that is
  // the last call expected. The 57 souls fall in the range 45 to 79, so the picture is 62.
  platform().close_when = [] { return true; };

  EndingScreen();

  const Calls expected = {
      "ClearDrawTarget()",
      "DrawRectangle(0, 0, 640, 640, 16777215, 1)",
      "PresentFrame()",
      "WaitMilliseconds(1000)",
      "ClearDrawTarget()",
      "PlayMusicFile(\"file/cleared.mp3\", 1)",
      "DrawImage(0, 0, 62, 1)",
      "PresentFrame()",
      "WaitMilliseconds(1000)",
      "DrawTextAt(240, 350, \"あなたは\", 16711680, 0)",
      "DrawTextFormatted(280, 380, 65280, \"57\")",
      "DrawTextAt(200, 410, \"の魂を天国へ導きました\n\", 16711680, 0)",
      "DrawTextAt(200, 440, \"RETURNキーでもう一度\", 16711680, 0)",
      "PresentFrame()",
      "PumpMessages()",
  };
  Calls calls = platform().calls;
  // Colour conversions are left out of the comparison, so the test fixes the order of what is
  // shown, played and waited for, but not when a colour is made.
  calls.erase(std::remove_if(calls.begin(), calls.end(),
                             [](const std::string& call) { return call.rfind("MakeColor", 0) == 0; }),
              calls.end());
  EXPECT_EQ(calls, expected);
}

TEST_F(ScreensTest, EndingPictureIsChosenBySoulsSaved) {
  const struct {
    int souls;
    // The counts sit on both sides of each threshold: 19 and 20, 44 and 45, 79 and 80. A
    // comparison off by one would pick the neighbouring picture.
    int picture;
  } cases[] = {{0, 64}, {19, 64}, {20, 63}, {44, 63}, {45, 62}, {79, 62}, {80, 61}, {250, 61}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.souls);
    SetUp();
    game.soul_count = c.souls;
    platform().close_when = [] { return true; };

    EndingScreen();

    EXPECT_EQ(fake::CountStartingWith("DrawImage(0, 0, " + std::to_string(c.picture) + ", 1)"), 1);
    EXPECT_EQ(fake::CountStartingWith("DrawTextFormatted(280, 380, 65280, \"" + std::to_string(c.souls) + "\")"), 1);
  }
}

TEST_F(ScreensTest, ReturnOnTheEndingLeadsThroughTheTitleIntoAFreshRun) {
  game.soul_count = 12;
  game.frame_count = 7181;
  // Return stays down throughout, so one call to EndingScreen runs on through the title and into
  // the reset. The three pieces of music, in order, show the path taken, and the nonzero counters
  // set above must come back as 0.
  platform().key_down = [](int key) { return key == kKeyReturn; };

  EndingScreen();

  const Calls music = {"PlayMusicFile(\"file/cleared.mp3\", 1)", "PlayMusicFile(\"file/title.mp3\", 1)",
                       "PlayMusicFile(\"file/bgm.mp3\", 3)"};
  EXPECT_EQ(fake::CallsNamed({"PlayMusicFile"}), music);
  EXPECT_EQ(platform().calls.back(), "WaitMilliseconds(600)");
  EXPECT_EQ(game.frame_count, 0);
  EXPECT_EQ(game.soul_count, 0);
}

TEST_F(ScreensTest, ResetRunRestoresEveryFieldARunUses) {
  // A run that ended mid-glide, shortly after a fall, with every table in use.
  std::memset(static_cast<void*>(&game), 0x5a, sizeof game);
  // The fill with 0x5a makes a field that ResetRun forgets show up as garbage instead of passing
  // as a lucky zero. The image and the colour get known values after it, so that their survival
  // can be checked below.
  game.title_image = 50;
  game.hud_red = 0xff0000;
  game.angel.gliding = 1;
  game.angel.loss_pending = 1;
  // A byte of 0x5a is not a valid bool, so the flags are set to true by assignment before anything
  // reads them.
  for (Cloud& cloud : game.clouds) cloud.active = true;
  for (Enemy& enemy : game.enemies) enemy.active = true;
  for (Soul& soul : game.souls) soul.active = true;
  for (LostSoul& soul : game.lost_souls) soul.active = true;

  ResetRun();

  const Angel& angel = game.angel;
  EXPECT_EQ(angel.x, 320.0f);
  EXPECT_EQ(angel.y, 320.0f);
  EXPECT_EQ(angel.vy, 0.0f);
  EXPECT_EQ(angel.gravity, 0.5f);
  EXPECT_EQ(angel.knock_vx, 0.0f);
  EXPECT_EQ(angel.radius, 32.0f);
  EXPECT_EQ(angel.jumping, 0);
  EXPECT_EQ(angel.gliding, 0);
  EXPECT_EQ(angel.jump_latch, 0);
  EXPECT_EQ(angel.waiting, 1);
  EXPECT_EQ(angel.lock_timer, 0);
  EXPECT_EQ(angel.loss_pending, 0);
  EXPECT_EQ(game.frame_count, 0);
  EXPECT_EQ(game.soul_count, 0);
  EXPECT_EQ(game.cloud_next, 0);
  EXPECT_EQ(game.enemy_next, 0);
  EXPECT_EQ(game.soul_next, 0);
  for (const Cloud& cloud : game.clouds) EXPECT_FALSE(cloud.active);
  for (const Enemy& enemy : game.enemies) EXPECT_FALSE(enemy.active);
  for (const Soul& soul : game.souls) EXPECT_FALSE(soul.active);
  for (const LostSoul& soul : game.lost_souls) EXPECT_FALSE(soul.active);
  // Assets and colours stay.
  EXPECT_EQ(game.title_image, 50);
  EXPECT_EQ(game.hud_red, 0xff0000u);
  // Starting the run's music is the one platform call allowed: a reset neither draws nor waits.
  EXPECT_EQ(platform().calls, Calls{"PlayMusicFile(\"file/bgm.mp3\", 3)"});
}

}  // namespace
