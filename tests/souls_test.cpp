// Souls: where they come from, how they drift and when the angel saves one.
#include "world/souls.h"

#include "flow/game_main.h"
#include "game_test.h"
#include "presentation/draw_actors.h"

namespace {

// An arbitrary handle, so that a chime shows up in the fake platform's call log as
// PlaySoundHandle(31, ...).
constexpr int kGetSound = 31;

class SoulsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.get_sound = kGetSound;
  }
};

// Souls come 40 frames apart: (7159 - 39) / 40 + 1 = 179, and the next would fall on 7199, past
// the end of the loop. A spawn is noticed by the change in soul_next, which moves to another slot
// even when it wraps.
TEST_F(SoulsTest, AWholeRunBrings179SoulsFromFrame39To7159) {
  std::vector<int> frames;
  for (int frame = 0; frame <= 7180; ++frame) {
    game.frame_count = frame;
    const int before = game.soul_next;
    SpawnSoul();
    if (game.soul_next != before) frames.push_back(frame);
  }
  ASSERT_EQ(frames.size(), 179u);
  EXPECT_EQ(frames.front(), 39);
  EXPECT_EQ(frames.back(), 7159);
}

// The order of the draws matters because the scripted values are used up in turn. Side 0 enters at
// x 16 moving right, side 1 at x 624 moving left, and the height is offset by 20, so a draw of 400
// gives y 420.
TEST_F(SoulsTest, SpawnDrawsSideThenHeightThenKind) {
  const struct {
    int side, height, kind;
    float x, vx, y;
  } cases[] = {{0, 400, 2, 16.0f, 2.5f, 420.0f}, {1, 0, 0, 624.0f, -2.5f, 20.0f}};
  for (const auto& c : cases) {
    // Sets the fixture up again for each case: the checks expect the soul in slot 0 and just one
    // spawn's draws in the log.
    SetUp();
    game.frame_count = 39;
    platform().randoms = {c.side, c.height, c.kind};
    SpawnSoul();
    EXPECT_EQ(fake::CallsNamed({"RandomUpTo"}),
              (std::vector<std::string>{"RandomUpTo(1)", "RandomUpTo(400)", "RandomUpTo(2)"}));
    const Soul& soul = game.souls[0];
    EXPECT_TRUE(soul.active);
    EXPECT_EQ(soul.x, c.x);
    EXPECT_EQ(soul.vx, c.vx);
    EXPECT_EQ(soul.y, c.y);
    EXPECT_EQ(soul.vy, 0.0f);
    EXPECT_EQ(soul.radius, 16.0f);
    EXPECT_EQ(soul.kind, c.kind);
  }
}

TEST_F(SoulsTest, ASpawnedSoulHasMovedOnceWhenFirstDrawn) {
  // The whole frame 39, which spawns a soul and nothing else.
  game.soul_tiles[1][1] = 70;  // frame 39 shows the second tile
  game.frame_count = 39;
  platform().randoms = {1, 100, 1};
  RunFrame();
  // Spawned at 624 and moved by -2.5 within the same frame. Drawing truncates 621.5 to 621, and
  // the height draw of 100 gives y 120.
  EXPECT_EQ(game.souls[0].x, 621.5f);
  EXPECT_EQ(fake::CallsNamed({"RandomUpTo"}),
            (std::vector<std::string>{"RandomUpTo(1)", "RandomUpTo(400)", "RandomUpTo(2)"}));
  EXPECT_EQ(fake::CountStartingWith("DrawImageRotated(621, 120, 1, 0, 70, 1, 0)"), 1);
}

TEST_F(SoulsTest, The31stSoulTakesTheFirstSlotAgain) {
  // With thirty slots, n = 30 wraps round to slot 0, whose y becomes 30 + 20.
  for (int n = 0; n < 31; ++n) {
    game.frame_count = 39 + 40 * n;
    platform().randoms = {0, n, 0};
    SpawnSoul();
  }
  EXPECT_EQ(game.souls[0].y, 50.0f);  // the 31st soul's height
  EXPECT_EQ(game.soul_next, 1);
}

TEST_F(SoulsTest, EverySlotDriftsLiveOrNot) {
  game.souls[3] = Soul{false, 0, 100.0f, 50.0f, -2.5f, 0.0f, 16.0f};
  MoveSouls();
  EXPECT_EQ(game.souls[3].x, 97.5f);
}

// Coordinates lose their fractions before the distance is taken. A squared distance of 2245 still
// counts, while 48² = 2304 does not.
TEST_F(SoulsTest, CollectedWithinTheTruncatedThreshold) {
  const struct {
    float soul_x, soul_y, angel_x;
    bool saved;
  } cases[] = {
      {348.0f, 300.0f, 300.0f, false},  // dx 48
      {347.0f, 300.0f, 300.0f, true},   // dx 47
      {333.0f, 334.0f, 300.0f, true},   // 33² + 34² = 2245
      {98.5f, 300.0f, 146.2f, false},   // 47.7 apart, but 146 - 98 = 48
      {-700.0f, 300.0f, 300.0f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.soul_x);
    SetUp();
    PlaceAngel(c.angel_x, 300.0f);
    game.souls[8] = Soul{true, 2, c.soul_x, c.soul_y, 0.0f, 0.0f, 16.0f};
    CollectSouls();
    EXPECT_EQ(game.souls[8].active, !c.saved);
    EXPECT_EQ(game.soul_count, c.saved ? 1 : 0);
    EXPECT_EQ(fake::CountStartingWith("PlaySoundHandle(31, 1, 1)"), c.saved ? 1 : 0);
  }
}

// The offsets (10, 0) and (-30, -10) are both within reach, in the first and the last slot, so the
// scan must not stop at its first hit.
TEST_F(SoulsTest, TwoSoulsAtOnceCountTwiceAndChimeTwice) {
  PlaceAngel(10.0f, 300.0f);
  game.soul_count = 4;
  game.souls[0] = Soul{true, 0, 20.0f, 300.0f, 0.0f, 0.0f, 16.0f};
  game.souls[29] = Soul{true, 1, -20.0f, 290.0f, 0.0f, 0.0f, 16.0f};  // already off the field
  CollectSouls();
  EXPECT_EQ(game.soul_count, 6);
  EXPECT_EQ(fake::CountStartingWith("PlaySoundHandle(31, 1, 1)"), 2);
}

// The tile is frame / 6 % 5: frame 29 gives 4, frame 30 wraps to 0 and frame 47 gives 7 % 5 = 2.
TEST_F(SoulsTest, AllSoulsShowTheSameTileEachSixFrames) {
  for (int kind = 0; kind < 3; ++kind) {
    for (int tile = 0; tile < 5; ++tile) game.soul_tiles[kind][tile] = 10 * kind + tile;
  }
  game.souls[0] = Soul{true, 0, 100.0f, 100.0f, 0.0f, 0.0f, 16.0f};
  game.souls[1] = Soul{true, 2, 200.0f, 100.0f, 0.0f, 0.0f, 16.0f};
  game.souls[2] = Soul{true, 3, 300.0f, 100.0f, 0.0f, 0.0f, 16.0f};  // no such kind: not drawn
  const struct { int frame, tile; } cases[] = {{0, 0}, {5, 0}, {6, 1}, {29, 4}, {30, 0}, {47, 2}};
  for (const auto& c : cases) {
    // The whole log is compared below, so the draws of the previous case must go first.
    platform().calls.clear();
    game.frame_count = c.frame;
    DrawSouls();
    EXPECT_EQ(platform().calls,
              (std::vector<std::string>{"DrawImageRotated(100, 100, 1, 0, " + std::to_string(c.tile) + ", 1, 0)",
                                        "DrawImageRotated(200, 100, 1, 0, " + std::to_string(20 + c.tile) + ", 1, 0)"}))
        << c.frame;
  }
}

}  // namespace
