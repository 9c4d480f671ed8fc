// Clouds: when they come, where, how they sink and when they are freed.
#include "world/clouds.h"

#include "flow/game_main.h"
#include "game_test.h"
#include "presentation/draw_actors.h"

namespace {

using CloudsTest = GameTest;

TEST_F(CloudsTest, ACloudComesOnFrames1And51AndNotOn0Or50) {
  platform().randoms = {0, 600, 77};
  for (int frame = 0; frame <= 101; ++frame) {
    game.frame_count = frame;
    SpawnCloud();
  }
  EXPECT_EQ(fake::CountStartingWith("RandomUpTo(600)"), 3);
  // The draw's extremes give the edges of the range.
  EXPECT_EQ(game.clouds[0].x, 20.0f);
  EXPECT_EQ(game.clouds[1].x, 620.0f);
  EXPECT_EQ(game.clouds[2].x, 97.0f);
  for (int slot = 0; slot < 3; ++slot) {
    EXPECT_TRUE(game.clouds[slot].active);
    EXPECT_EQ(game.clouds[slot].y, 20.0f);
    EXPECT_EQ(game.clouds[slot].vy, 2.5f);
  }
  EXPECT_FALSE(game.clouds[3].active);
  EXPECT_EQ(game.cloud_next, 3);
}

TEST_F(CloudsTest, TheRingWrapsAndOverwritesWhateverItFinds) {
  game.cloud_next = 29;
  game.frame_count = 1;
  SpawnCloud();
  EXPECT_EQ(game.cloud_next, 0);
  EXPECT_TRUE(game.clouds[29].active);
}

TEST_F(CloudsTest, ACloudIsDrawn248FramesAndFreedOnceBelowTheField) {
  // The whole frame 1, which spawns a cloud and nothing else.
  game.cloud_image = 9;
  game.frame_count = 1;
  platform().randoms = {180};
  RunFrame();
  EXPECT_EQ(fake::CountStartingWith("DrawImageRotated(200, 22, 1, 0, 9, 1, 0)"), 1);

  int drawn = 1;
  for (;;) {
    MoveClouds();
    if (!game.clouds[0].active) break;
    ++drawn;
  }
  EXPECT_EQ(drawn, 248);  // the last of them on the bottom edge, y = 640
  EXPECT_EQ(game.clouds[0].y, 642.5f);
}

TEST_F(CloudsTest, OnlyLiveCloudsMoveAndAreDrawn) {
  game.clouds[3] = Cloud{false, 100.0f, 100.0f, 2.5f};
  game.clouds[5] = Cloud{true, 300.7f, 639.9f, 2.5f};
  MoveClouds();
  DrawClouds();
  EXPECT_EQ(game.clouds[3].y, 100.0f);
  EXPECT_FALSE(game.clouds[5].active);
  EXPECT_EQ(fake::CountStartingWith("DrawImageRotated"), 0);
}

}  // namespace
