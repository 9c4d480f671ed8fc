// Lost souls: the loss itself and the burst that flies off.
#include "world/lost_souls.h"

#include "game_test.h"
#include "presentation/draw_actors.h"

namespace {

using LostSoulsTest = GameTest;

TEST_F(LostSoulsTest, ALossTakesSoulsButNeverBelowZeroAndAlwaysThrowsTheWholeBurst) {
  // With 12 souls a loss of 5 leaves 7; with 3 it stops at 0. With none at all, three still fly,
  // since the burst follows the size of the loss and not the count.
  const struct { int souls, n, left; } cases[] = {{12, 5, 7}, {3, 5, 0}, {2, 3, 0}, {0, 3, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.souls);
    // Without a fresh SetUp, random draws and active records from the earlier cases would be
    // counted again.
    SetUp();
    game.soul_count = c.souls;
    LoseSouls(c.n, 100.0f, 200.0f);
    EXPECT_EQ(game.soul_count, c.left);
    for (int i = 0; i < kLostSoulCount; ++i) EXPECT_EQ(game.lost_souls[i].active, i < c.n);
    EXPECT_EQ(fake::CountStartingWith("RandomUpTo(2)"), c.n);
  }
}

TEST_F(LostSoulsTest, AFallsBurstSpreadsFromTheCentreAndArcsUnderGravity) {
  platform().randoms = {2, 0, 1, 1, 0};
  LoseSouls(5, 320.0f, 320.0f);
  MoveLostSouls();

  // One move adds the starting vx to 320, so the five start with 3, -3, 0.5, 5 and -5. Position
  // moves before gravity acts: y is 320 - 3 = 317, and only then does vy become -3 + 0.7 = -2.3.
  const float xs[] = {323.0f, 317.0f, 320.5f, 325.0f, 315.0f};
  const int kinds[] = {2, 0, 1, 1, 0};
  for (int i = 0; i < kLostSoulCount; ++i) {
    EXPECT_EQ(game.lost_souls[i].x, xs[i]);
    EXPECT_EQ(game.lost_souls[i].y, 317.0f);
    EXPECT_EQ(game.lost_souls[i].vy, -2.3f);
    EXPECT_EQ(game.lost_souls[i].kind, kinds[i]);
  }
  // Gravity is added in double precision and the sum rounded to float, as the rule does.
  float y = 317.0f;
  float vy = -2.3f;
  const float heights[] = {314.7f, 313.1f, 312.2f, 312.0f, 312.5f, 313.7f};  // to a tenth
  for (float height : heights) {
    y = y + vy;
    vy = static_cast<float>(vy + 0.7);
    MoveLostSouls();
    EXPECT_EQ(game.lost_souls[0].y, y);
    EXPECT_EQ(game.lost_souls[0].vy, vy);
    EXPECT_NEAR(y, height, 1e-3f);
  }
  // Wholly below the field (centre past 656) at the 37th move, and still in flight after.
  int moves = 7;
  // One move came before the height loop and six inside it, hence the count from 7. After 36 moves
  // y is about 653, and the 37th takes it to about 675.
  while (game.lost_souls[0].y <= 656.0f) {
    MoveLostSouls();
    ++moves;
  }
  EXPECT_EQ(moves, 37);
  EXPECT_TRUE(game.lost_souls[0].active);
}

TEST_F(LostSoulsTest, ASmallerBurstRestartsOnlyItsOwnRecords) {
  LoseSouls(5, 320.0f, 320.0f);
  for (int move = 0; move < 10; ++move) MoveLostSouls();
  const LostSoul fourth = game.lost_souls[3];

  LoseSouls(3, 100.0f, 500.0f);
  // No move follows the second burst, so record 2 shows its bare starting values.
  EXPECT_EQ(game.lost_souls[2].x, 100.0f);
  EXPECT_EQ(game.lost_souls[2].vx, 0.5f);
  EXPECT_EQ(game.lost_souls[2].vy, -3.0f);
  EXPECT_EQ(game.lost_souls[3].x, fourth.x);
  EXPECT_EQ(game.lost_souls[3].y, fourth.y);
  EXPECT_EQ(game.lost_souls[3].vy, fourth.vy);
}

TEST_F(LostSoulsTest, DrawnWithTheFirstTileOfTheirKindAtTheirTruncatedCentre) {
  game.soul_tiles[0][0] = 40;
  game.soul_tiles[2][0] = 42;
  // A decoy: at frame 20 kind 2 must still draw 42, not 45.
  game.soul_tiles[2][3] = 45;
  game.lost_souls[0] = LostSoul{true, 2, 320.5f, 317.9f, 0.5f, -2.3f};
  game.lost_souls[1] = LostSoul{false, 0, 10.0f, 10.0f, 0.0f, 0.0f};
  // Truncation goes toward zero, so -3.7 is drawn at -3 and not at -4.
  game.lost_souls[4] = LostSoul{true, 0, -3.7f, 700.0f, 0.0f, 0.0f};
  game.frame_count = 20;

  DrawLostSouls();

  EXPECT_EQ(platform().calls, (std::vector<std::string>{"DrawImageRotated(320, 317, 1, 0, 42, 1, 0)",
                                                        "DrawImageRotated(-3, 700, 1, 0, 40, 1, 0)"}));
}

}  // namespace
