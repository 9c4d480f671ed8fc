// The angel: jumping, gliding, landing on clouds, falling out and coming back.
#include "world/angel.h"

#include <set>

#include "flow/game_main.h"
#include "game_test.h"
#include "presentation/draw_actors.h"

namespace {

constexpr int kJumpSound = 7;
constexpr int kMissSound = 8;

class AngelTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.jump_sound = kJumpSound;
    game.miss_sound = kMissSound;
  }

  // One UpdateAngel with these keys held.
  static void Step(std::set<int> held = {}) {
    platform().key_down = [held](int key) { return held.count(key) != 0; };
    UpdateAngel();
  }

  static void PutCloud(int slot, float x, float y) { game.clouds[slot] = Cloud{true, x, y, 2.5f}; }

  static int Plays(int sound) {
    return fake::CountStartingWith("PlaySoundHandle(" + std::to_string(sound) + ", 1, 1)");
  }

  // The angel in play, standing on a cloud at (320, 400) that does not move.
  static void StandOnCloud() {
    PutCloud(0, 320.0f, 400.0f);
    PlaceAngel(320.0f, 365.5f);
    Step();
    ASSERT_EQ(game.angel.y, 365.5f);
  }
};

TEST_F(AngelTest, JumpRises248PixelsThenGlidesAtTwoAndAHalf) {
  StandOnCloud();
  Step({kKeySpace});  // the jump
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(Plays(kJumpSound), 1);

  for (int frame = 1; frame <= 32; ++frame) {
    Step({kKeySpace});  // held while rising: no effect
    EXPECT_EQ(game.angel.vy, -16.0f + 0.5f * static_cast<float>(frame)) << "frame " << frame;
  }
  EXPECT_EQ(game.angel.y, 365.5f - 248.0f);
  EXPECT_EQ(game.angel.gliding, 0);

  Step({kKeySpace});  // the 33rd: falling, so the glide starts
  EXPECT_EQ(game.angel.gliding, 1);
  EXPECT_EQ(game.angel.vy, 2.5f);
  for (int frame = 0; frame < 3; ++frame) {
    const float before = game.angel.y;
    Step({kKeySpace});
    EXPECT_EQ(game.angel.y - before, 2.5f);
  }
  EXPECT_EQ(Plays(kJumpSound), 1);
}

TEST_F(AngelTest, ReleasingAGlideFallsFasterAndSpaceGlidesAgain) {
  PlaceAngel(320.0f, 100.0f);
  game.angel.jumping = 1;
  game.angel.vy = 1.0f;
  Step({kKeySpace});
  ASSERT_EQ(game.angel.gliding, 1);

  Step();  // released
  EXPECT_EQ(game.angel.gliding, 0);
  EXPECT_EQ(game.angel.gravity, 0.7f);
  EXPECT_EQ(game.angel.vy, 2.5f);
  EXPECT_EQ(game.angel.jump_latch, 1);
  EXPECT_EQ(game.angel.jumping, 1);
  Step();
  EXPECT_EQ(game.angel.vy, 3.2f);
  EXPECT_EQ(game.angel.jump_latch, 0);

  Step({kKeySpace});  // still jumping and falling: a new glide, no new jump
  EXPECT_EQ(game.angel.gliding, 1);
  EXPECT_EQ(game.angel.vy, 2.5f);
  EXPECT_EQ(Plays(kJumpSound), 0);
}

TEST_F(AngelTest, AfterAGlideSpaceMustBeReleasedBeforeTheNextJump) {
  PutCloud(0, 320.0f, 400.0f);
  PlaceAngel(320.0f, 358.0f);
  game.angel.jumping = 1;
  game.angel.vy = 1.0f;
  Step({kKeySpace});  // glides
  Step({kKeySpace});  // lands in the box, Space still held
  EXPECT_EQ(game.angel.y, 365.5f);
  EXPECT_EQ(game.angel.jumping, 0);
  EXPECT_EQ(game.angel.gliding, 0);
  EXPECT_EQ(Plays(kJumpSound), 0);  // held through the landing: no jump

  Step();
  Step({kKeySpace});
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(Plays(kJumpSound), 1);
}

TEST_F(AngelTest, SpaceOnTheLandingFrameJumpsAtOnceWhenTheLatchIsClear) {
  PutCloud(0, 320.0f, 400.0f);
  PlaceAngel(320.0f, 362.0f);
  game.angel.jumping = 1;
  game.angel.vy = 5.0f;
  Step({kKeySpace});  // lands in the box and jumps on the same frame

  EXPECT_EQ(game.angel.y, 365.5f);
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(game.angel.jumping, 1);
  EXPECT_EQ(Plays(kJumpSound), 1);
}

TEST_F(AngelTest, StandsOnASinkingCloud34AndAHalfAboveItAsTestedAnd37AsDrawn) {
  // Whole frames: the angel lands on the cloud where the last frame left it, then the cloud
  // sinks on. Frames 2 to 21 spawn nothing, so the two are alone.
  game.frame_count = 2;
  game.cloud_image = 9;
  for (std::int32_t& tile : game.angel_stand_tiles) tile = 5;
  PutCloud(4, 200.0f, 300.0f);
  PlaceAngel(200.0f, 265.5f);
  for (int frame = 0; frame < 20; ++frame) {
    SCOPED_TRACE(frame);
    const float tested_y = game.clouds[4].y;
    platform().calls.clear();
    RunFrame();
    EXPECT_EQ(game.angel.y, tested_y - 32.0f - 2.5f);
    EXPECT_EQ(game.clouds[4].y - game.angel.y, 37.0f);
    const int drawn_y = static_cast<int>(game.angel.y);
    EXPECT_EQ(fake::CallsNamed({"DrawImageRotated"}),
              (std::vector<std::string>{"DrawImageRotated(200, " + std::to_string(drawn_y) + ", 1, 0, 5, 1, 0)",
                                        "DrawImageRotated(200, " + std::to_string(drawn_y + 37) + ", 1, 0, 9, 1, 0)"}));
  }
}

TEST_F(AngelTest, RisesThroughACloudAndIsCaughtInsideItsBoxOnceItFalls) {
  PutCloud(0, 320.0f, 300.0f);
  PlaceAngel(320.0f, 330.0f);
  game.angel.vy = -5.0f;
  Step();  // rising: no landing, even inside the box
  EXPECT_EQ(game.angel.y, 325.5f);

  game.angel.vy = -0.5f;
  Step();  // vy reaches 0 below the cloud's centre: put on top
  EXPECT_EQ(game.angel.y, 265.5f);
  EXPECT_EQ(game.angel.vy, 0.0f);
}

TEST_F(AngelTest, FootCrossingTheTopLineLandsOnlyWithinTheCloudsWidth) {
  // The foot crosses y = 300 this frame; the cloud's top line is at 300 (centre 306).
  const struct {
    float start_y, vy, dx;
    bool lands;
  } cases[] = {
      // Fell from above the box to below it in one frame, through the line.
      {250.0f, 100.0f, 0.0f, true},
      {250.0f, 100.0f, 40.0f, true},  // the line's ends count
      {250.0f, 100.0f, -40.0f, true},
      {250.0f, 100.0f, 41.0f, false},
      // The foot did not move a whole pixel and rests on the line's height.
      {268.0f, 0.0f, 40.0f, true},  // at the end of the line, outside the strict box
      {268.0f, 0.0f, 41.0f, false},
      {268.0f, 0.0f, 200.0f, false},  // far to the side: no cloud there
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "start " << c.start_y << " vy " << c.vy << " dx " << c.dx);
    SetUp();
    PutCloud(0, 300.0f, 306.0f);
    PlaceAngel(300.0f + c.dx, c.start_y);
    game.angel.vy = c.vy;
    game.angel.gravity = 0.0f;
    Step();
    EXPECT_EQ(game.angel.y == 306.0f - 34.5f, c.lands) << "y " << game.angel.y;
  }
}

TEST_F(AngelTest, TheLandingBoxIsStrictOnEveryEdgeAfterTruncation) {
  // A cloud centred at (300, 306); the angel neither rises nor sinks, and its foot stays off the
  // cloud's top line (y 300), so only the box can catch it.
  const struct {
    float dx, dy;
    bool lands;
  } cases[] = {
      {39.0f, 0.0f, true},  {40.0f, 0.0f, false},  {39.9f, 0.0f, true},    // 339.9 counts as 339
      {-39.0f, 0.0f, true}, {-40.0f, 0.0f, false}, {-39.5f, 0.0f, false},  // 260.5 counts as 260
      {0.0f, 39.0f, true},  {0.0f, 40.0f, false},  {0.0f, -39.0f, true},  {0.0f, -40.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "dx " << c.dx << " dy " << c.dy);
    SetUp();
    PutCloud(0, 300.0f, 306.0f);
    PlaceAngel(300.0f + c.dx, 306.0f + c.dy);
    game.angel.gravity = 0.0f;
    Step();
    EXPECT_EQ(game.angel.y, c.lands ? 306.0f - 32.0f - 2.5f : 306.0f + c.dy);
  }
}

TEST_F(AngelTest, ThePushIsClampedToTheFieldBeforeTheLanding) {
  // Pushed past a wall over a cloud near it: clamped to the wall first, the angel is inside the
  // cloud's box and lands; the final clamp then brings it back into its 10..630 range.
  const struct {
    float x, knock, cloud_x, final_x;
  } cases[] = {{10.0f, -20.0f, 35.0f, 10.0f}, {630.0f, 20.0f, 605.0f, 630.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    PutCloud(0, c.cloud_x, 310.0f);
    PlaceAngel(c.x, 300.0f);
    game.angel.knock_vx = c.knock;
    Step();
    EXPECT_EQ(game.angel.y, 310.0f - 32.0f - 2.5f);
    EXPECT_EQ(game.angel.x, c.final_x);
  }
}

TEST_F(AngelTest, WhenTwoCloudsQualifyTheLaterSlotWins) {
  for (const float first_y : {400.0f, 390.0f}) {
    SCOPED_TRACE(first_y);
    SetUp();
    const float later_y = first_y == 400.0f ? 390.0f : 400.0f;
    PutCloud(3, 320.0f, first_y);
    PutCloud(7, 330.0f, later_y);
    PlaceAngel(320.0f, 380.0f);
    Step();
    EXPECT_EQ(game.angel.y, later_y - 34.5f);
  }
}

TEST_F(AngelTest, WalkingOffACloudFallsWithoutGlideButMayJumpOnceInMidAir) {
  PlaceAngel(320.0f, 300.0f);  // stood on a cloud that is gone
  Step();
  Step({kKeySpace});  // jumping is 0: Space jumps rather than glides
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(game.angel.gliding, 0);
  for (int frame = 0; frame < 40; ++frame) Step({kKeySpace});
  EXPECT_EQ(Plays(kJumpSound), 1);
  EXPECT_EQ(game.angel.gliding, 1);  // the jump made it a glide
}

TEST_F(AngelTest, AFallHidesTheAngelFor50FramesThenCostsFiveSoulsAtTheCentre) {
  PlaceAngel(100.0f, 630.0f);
  game.angel.vy = 10.0f;
  game.soul_count = 3;
  platform().randoms = {0, 1, 2, 0, 1};

  Step({kKeySpace});  // falls out
  EXPECT_EQ(Plays(kMissSound), 1);
  EXPECT_EQ(game.angel.y, 700.0f);
  EXPECT_EQ(game.angel.waiting, 1);
  EXPECT_EQ(game.angel.lock_timer, 50);
  EXPECT_EQ(game.angel.loss_pending, 1);

  for (int frame = 1; frame < 50; ++frame) Step({kKeySpace});  // Space does nothing while hidden
  EXPECT_EQ(game.soul_count, 3);
  EXPECT_GT(game.angel.y, 700.0f);  // sinking on, out of sight
  EXPECT_FALSE(game.lost_souls[0].active);
  EXPECT_EQ(Plays(kJumpSound), 0);

  Step({kKeySpace});  // the 50th: loss, back at the centre, and the held Space jumps
  EXPECT_EQ(game.soul_count, 0);
  EXPECT_EQ(game.angel.loss_pending, 0);
  for (const LostSoul& soul : game.lost_souls) {
    EXPECT_TRUE(soul.active);
    EXPECT_EQ(soul.x, 320.0f);
    EXPECT_EQ(soul.y, 320.0f);
  }
  EXPECT_EQ(game.angel.x, 320.0f);
  EXPECT_EQ(game.angel.y, 320.0f);
  EXPECT_EQ(game.angel.waiting, 0);
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(game.angel.jump_latch, 1);
  EXPECT_EQ(Plays(kJumpSound), 1);
}

TEST_F(AngelTest, WaitingAngelIsHeldAtTheCentreUntilSpace) {
  for (int frame = 0; frame < 10; ++frame) Step();
  EXPECT_EQ(game.angel.x, 320.0f);
  EXPECT_EQ(game.angel.y, 320.0f);
  EXPECT_EQ(game.angel.vy, 0.0f);
  Step({kKeySpace});
  EXPECT_EQ(game.angel.waiting, 0);
  EXPECT_EQ(game.angel.vy, -16.0f);
  EXPECT_EQ(game.angel.jumping, 1);
}

TEST_F(AngelTest, APushActsOn16FramesAndLocksTheControlsOn14) {
  PlaceAngel(100.0f, 300.0f);
  game.angel.gravity = 0.0f;
  game.angel.knock_vx = 20.0f;
  game.angel.lock_timer = 15;
  std::vector<float> xs;
  for (int frame = 0; frame < 17; ++frame) {
    Step({kKeyLeft});
    xs.push_back(game.angel.x);
  }
  // Pushed +20 on frames 1..16; Left (-8) works from frame 15 on.
  EXPECT_EQ(xs[13], 100.0f + 14 * 20.0f);
  EXPECT_EQ(xs[14], 100.0f + 15 * 20.0f - 8.0f);
  EXPECT_EQ(xs[15], 100.0f + 16 * 20.0f - 16.0f);
  EXPECT_EQ(xs[16], 100.0f + 16 * 20.0f - 24.0f);
  EXPECT_EQ(game.angel.knock_vx, 0.0f);
}

TEST_F(AngelTest, ClampsKeepTheAngelInsideTheField) {
  const struct {
    float x, knock;
    std::set<int> keys;
    float expected;
  } cases[] = {
      {12.0f, 0.0f, {kKeyLeft}, 10.0f}, {626.0f, 0.0f, {kKeyRight}, 630.0f},          {5.0f, -20.0f, {}, 10.0f},
      {635.0f, 20.0f, {}, 630.0f},      {100.0f, 0.0f, {kKeyLeft, kKeyRight}, 92.0f},  // Left wins
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    PlaceAngel(c.x, 300.0f);
    game.angel.knock_vx = c.knock;
    Step(c.keys);
    EXPECT_EQ(game.angel.x, c.expected);
  }
}

TEST_F(AngelTest, AboveTheTopEdgeForOneFrameOnly) {
  PlaceAngel(320.0f, 5.0f);
  game.angel.vy = -10.0f;
  Step();
  EXPECT_EQ(game.angel.y, -4.5f);
  Step();
  EXPECT_EQ(game.angel.y, 0.5f);  // set to 0 with vy 0 before this frame's gravity
  EXPECT_EQ(game.angel.vy, 0.5f);
}

TEST_F(AngelTest, DrawnFromTheSheetOfItsStateWithTheTileOfTheFrame) {
  for (int i = 0; i < 4; ++i) {
    game.angel_stand_tiles[i] = 10 + i;
    game.angel_jump_tiles[i] = 20 + i;
    game.angel_glide_tiles[i] = 30 + i;
  }
  const struct {
    int jumping, gliding, frame, image;
  } cases[] = {{0, 0, 0, 10}, {0, 0, 7, 10}, {0, 0, 8, 11}, {1, 0, 31, 23}, {1, 1, 32, 30}, {1, 1, 55, 32}};
  for (const auto& c : cases) {
    fake::Get().calls.clear();
    game.angel.x = 100.9f;
    game.angel.y = 200.2f;
    game.angel.jumping = static_cast<std::uint8_t>(c.jumping);
    game.angel.gliding = static_cast<std::uint8_t>(c.gliding);
    game.frame_count = c.frame;
    DrawAngel();
    EXPECT_EQ(platform().calls,
              std::vector<std::string>{"DrawImageRotated(100, 200, 1, 0, " + std::to_string(c.image) + ", 1, 0)"});
  }
}

TEST_F(AngelTest, RespawnCloudShowsOnlyUnderTheHeldAngel) {
  game.cloud_image = 5;
  DrawRespawnCloud();
  EXPECT_EQ(platform().calls, std::vector<std::string>{"DrawImageRotated(320, 355, 1, 0, 5, 1, 0)"});

  platform().calls.clear();
  game.angel.lock_timer = 3;  // hidden after a fall
  DrawRespawnCloud();
  game.angel.lock_timer = 0;
  game.angel.waiting = 0;  // in play
  DrawRespawnCloud();
  EXPECT_TRUE(platform().calls.empty());
}

}  // namespace
