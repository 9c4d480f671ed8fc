// Enemies: their schedules, how each kind moves, and what touching one does.
#include "world/enemies.h"

#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "flow/game_main.h"
#include "game_test.h"
#include "presentation/draw_actors.h"

namespace {

using Calls = std::vector<std::string>;

// Distinct handles let the logged PlaySoundHandle calls show which sound was played and in what
// order.
constexpr int kHitSound = 21;
constexpr int kSpringSound = 22;
constexpr int kDeathSound = 23;

class EnemiesTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    game.hit_sound = kHitSound;
    game.spring_sound = kSpringSound;
    game.death_sound = kDeathSound;
  }

  // Fills a slot directly, without SpawnEnemies and without advancing enemy_next. The kind indexes
  // the radius table, so it must be 1 to 4; entry 0 is only a filler. The returned reference
  // points into game.enemies, so a test sees what later calls do to that slot.
  static Enemy& Put(int slot, int kind, float x, float y, float vx = 0.0f, float vy = 0.0f) {
    const float radius[] = {0.0f, 16.0f, 32.0f, 24.0f, 32.0f};
    game.enemies[slot] = Enemy{true, kind, x, y, vx, vy, radius[kind], 0};
    return game.enemies[slot];
  }
};

// Runs only the spawning, frame by frame, with no movement or collisions. The counts per kind add
// up to the total: 47 + 22 + 13 + 7 = 89.
TEST_F(EnemiesTest, AWholeRunBrings89EnemiesOnTheirSchedules) {
  std::map<int, int> per_kind;
  std::vector<int> reapers;
  std::map<int, std::vector<std::pair<int, int>>> by_frame;  // frame -> (slot, kind)
  for (int frame = 0; frame <= 7180; ++frame) {
    game.frame_count = frame;
    const int first = game.enemy_next;
    SpawnEnemies();
    // The slots filled in this frame lie between the old and the new enemy_next, wrapping at the
    // end of the ring. They must be read before the next frame, because 89 spawns go round the
    // ring and overwrite earlier enemies.
    for (int slot = first; slot != game.enemy_next; slot = (slot + 1) % kRingSize) {
      const int kind = game.enemies[slot].kind;
      ++per_kind[kind];
      by_frame[frame].push_back({slot, kind});
      if (kind == kReaper) reapers.push_back(frame);
    }
  }
  EXPECT_EQ(per_kind, (std::map<int, int>{{1, 47}, {2, 22}, {3, 13}, {4, 7}}));
  // One random draw per enemy: an extra draw would shift the positions of all later ones.
  EXPECT_EQ(fake::CountStartingWith("RandomUpTo(600)"), 89);
  // Reapers come every 550 frames from 3849 on, for example 3849 + 550 = 4399.
  EXPECT_EQ(reapers, (std::vector<int>{3849, 4399, 4949, 5499, 6049, 6599, 7149}));
  // The map is sorted by frame and gets an entry only when something spawns, so its first key is
  // the frame of the first enemy.
  EXPECT_EQ(by_frame.begin()->first, 149);
  const struct {
    int frame, first_kind, second_kind;
  } doubles[] = {{4159, 2, 3}, {4799, 1, 2}, {4949, 1, 4}, {6599, 1, 4}};
  // When two schedules meet in one frame, the lower kind takes the first slot and the other the
  // slot after it.
  for (const auto& d : doubles) {
    const auto& spawned = by_frame.at(d.frame);
    ASSERT_EQ(spawned.size(), 2u) << d.frame;
    EXPECT_EQ(spawned[0].second, d.first_kind);
    EXPECT_EQ(spawned[1].second, d.second_kind);
    EXPECT_EQ(spawned[1].first, (spawned[0].first + 1) % kRingSize);
  }
}

TEST_F(EnemiesTest, EachKindStartsWithItsOwnValues) {
  const struct {
    int frame, kind;
    float x, y, vy, radius;
  } cases[] = {
      {149, 1, 320.0f, 20.0f, 2.5f, 16.0f},
      {319, 2, 320.0f, 20.0f, 0.0f, 32.0f},
      {519, 3, 320.0f, 20.0f, 1.2f, 24.0f},
      {3849, 4, 332.0f, 620.0f, 0.0f, 32.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    // Slot 29 is the last of the ring, so the same spawn also shows enemy_next wrapping to 0.
    game.enemy_next = 29;
    game.frame_count = c.frame;
    // The scripted draw of 300 becomes x = 320 for the first three kinds and x = 332 for the
    // reaper, which starts near the bottom at y = 620 instead of the top.
    platform().randoms = {300};
    SpawnEnemies();
    const Enemy& enemy = game.enemies[29];
    EXPECT_TRUE(enemy.active);
    EXPECT_EQ(enemy.kind, c.kind);
    EXPECT_EQ(enemy.x, c.x);
    EXPECT_EQ(enemy.y, c.y);
    EXPECT_EQ(enemy.vy, c.vy);
    EXPECT_EQ(enemy.radius, c.radius);
    EXPECT_EQ(enemy.age, 0);
    EXPECT_EQ(game.enemy_next, 0);
  }
}

// With radius 16 in a field 640 wide, the limits for the centre are 16 and 624. The step to 625 is
// kept and only the speed is turned, so the enemy comes back to 622.5 one frame later.
TEST_F(EnemiesTest, FirstKindTurnsOnlyStrictlyBeyondTheWalls) {
  Enemy& enemy = Put(0, kImp, 620.0f, 20.0f, 2.5f, 2.5f);
  MoveEnemies();
  EXPECT_EQ(enemy.x, 622.5f);
  MoveEnemies();
  EXPECT_EQ(enemy.x, 625.0f);
  EXPECT_EQ(enemy.vx, -2.5f);
  MoveEnemies();
  EXPECT_EQ(enemy.x, 622.5f);

  // These two land exactly on the limits, 621.5 + 2.5 = 624 and 18.5 - 2.5 = 16, and must keep
  // their direction.
  Enemy& right = Put(1, kImp, 621.5f, 20.0f, 2.5f, 2.5f);
  Enemy& left = Put(2, kImp, 18.5f, 20.0f, -2.5f, 2.5f);
  MoveEnemies();
  EXPECT_EQ(right.x, 624.0f);
  EXPECT_EQ(right.vx, 2.5f);
  EXPECT_EQ(left.x, 16.0f);
  EXPECT_EQ(left.vx, -2.5f);
}

TEST_F(EnemiesTest, SecondKindSteersTowardsTheAngelAndLeftWhenLevel) {
  const struct {
    float x;
    float vx;
  } cases[] = {{100.0f, 1.0f}, {320.0f, -1.0f}, {500.0f, -1.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.x);
    SetUp();
    // The enemy is put down with no speed, so both the sideways 1 and the downward 1.5 come from
    // the steering. The angel waits at x = 320, which makes the middle case the level one.
    Enemy& enemy = Put(0, kDemon, c.x, 20.0f);
    MoveEnemies();
    EXPECT_EQ(enemy.vx, c.vx);
    EXPECT_EQ(enemy.x, c.x + c.vx);
    EXPECT_EQ(enemy.y, 21.5f);
  }
}

TEST_F(EnemiesTest, ThirdKindSwaysWithAPeriodOf256Frames) {
  Enemy& enemy = Put(0, kSpringHead, 620.0f, 20.0f, 0.0f, 1.2f);
  // The sway as the rule computes it: the angle in float, its cosine rounded to float before
  // the product; beyond a wall the speed is turned until the next steering.
  std::map<int, float> expected;
  float x = 620.0f;
  for (int age = 1; age <= 256; ++age) {
    const float angle = static_cast<float>(age) * 3.1415927f / 128.0f;
    const float vx = 2.5f * static_cast<float>(std::cos(static_cast<double>(angle)));
    x = x + vx;
    expected[age] = x;
    MoveEnemies();
    // Positions add up from frame to frame and are compared exactly, so a different rounding in
    // one step would carry into the following ones. The assertion stops at the first age that
    // differs.
    ASSERT_EQ(enemy.x, x) << age;
    // The limits are the radius, 24, and 640 - 24 = 616.
    ASSERT_EQ(enemy.vx, x < 24.0f || x > 616.0f ? -vx : vx) << age;
  }
  // About 720.6 at age 64 (out past the wall, still steered by the sway), 617.5 at 128,
  // 516.9 at 192 and 620 at 256.
  EXPECT_NEAR(expected[64], 720.6f, 0.05f);
  // Over half a period the cosines cancel except for the last, cos(pi) = -1, which leaves 620 -
  // 2.5 = 617.5.
  EXPECT_NEAR(expected[128], 617.5f, 0.05f);
  EXPECT_NEAR(expected[192], 516.9f, 0.05f);
  EXPECT_NEAR(expected[256], 620.0f, 0.05f);
  EXPECT_TRUE(enemy.active);
}

// The reaper's heading from (x, y) to the angel at (ax, ay), as the rule computes it: the
// differences and the angle in float, each cosine and sine rounded to float before the product.
std::pair<float, float> ReaperHeading(float x, float y, float ax, float ay) {
  // The speed is 5 in whatever direction atan2 gives. From (332, 620) to (320, 320) the
  // differences are -12 and -300, so the heading is almost straight up, about (-0.2, -5.0).
  const float dx = ax - x;
  const float dy = ay - y;
  const float angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
  return {5.0f * static_cast<float>(std::cos(static_cast<double>(angle))),
          5.0f * static_cast<float>(std::sin(static_cast<double>(angle)))};
}

TEST_F(EnemiesTest, ReaperAimsAtTheAngelDashesStopsAndVanishesAfter480Frames) {
  // The angel waits at the centre; the reaper spawns at (332, 620).
  Enemy& enemy = Put(0, kReaper, 332.0f, 620.0f);
  MoveEnemies();  // age 1: aim at (320, 320) and go
  const auto [vx, vy] = ReaperHeading(332.0f, 620.0f, 320.0f, 320.0f);
  EXPECT_EQ(enemy.vx, vx);
  EXPECT_EQ(enemy.vy, vy);
  EXPECT_EQ(enemy.x, 332.0f + vx);
  EXPECT_EQ(enemy.y, 620.0f + vy);

  // Indexed by age up to 481, hence 482 entries. An age the loop doesn't reach stays false.
  std::vector<bool> moved(482, false);
  for (int age = 2; age <= 481 && enemy.active; ++age) {
    const float x = enemy.x, y = enemy.y;
    MoveEnemies();
    // Compares positions rather than speeds, so a rest counts however it is brought about.
    moved[age] = enemy.x != x || enemy.y != y;
    EXPECT_EQ(enemy.active, age <= 480) << age;
  }
  EXPECT_FALSE(enemy.active);
  // The samples sit at the edges of a 120-frame cycle: the reaper moves through age 79, rests from
  // 80 to 120 and moves again at 121. It is still active at 480 and gone at 481.
  for (int age : {2, 79, 121, 199, 241, 361, 439}) EXPECT_TRUE(moved[age]) << age;
  for (int age : {80, 120, 200, 240, 320, 360, 440, 480}) EXPECT_FALSE(moved[age]) << age;
}

TEST_F(EnemiesTest, AnEnemyIsSteeredAndMovedInItsSpawnFrame) {
  // The whole frame 3849, which brings the first reaper and nothing else: it aims at the
  // waiting angel and has made its first move before it is drawn.
  game.frame_count = 3849;
  game.enemy4_image = 400;
  platform().randoms = {300};

  RunFrame();

  const Enemy& reaper = game.enemies[0];
  ASSERT_TRUE(reaper.active);
  EXPECT_EQ(reaper.kind, 4);
  EXPECT_EQ(reaper.age, 1);
  const auto [vx, vy] = ReaperHeading(332.0f, 620.0f, 320.0f, 320.0f);
  EXPECT_EQ(reaper.vx, vx);
  EXPECT_EQ(reaper.vy, vy);
  EXPECT_EQ(reaper.x, 332.0f + vx);
  EXPECT_EQ(reaper.y, 620.0f + vy);
  // Drawing truncates the position to whole pixels. After the first move, about (331.8, 615.004),
  // the call has 331 and 615; drawing before the move would log 332 and 620.
  const std::string drawn = "DrawImageRotated(" + std::to_string(static_cast<int>(reaper.x)) + ", " +
                            std::to_string(static_cast<int>(reaper.y)) + ", 1, 0, 400, 1, 0)";
  EXPECT_EQ(fake::CountStartingWith(drawn), 1);
}

TEST_F(EnemiesTest, EnemiesBelowTheFieldAreRemoved) {
  Enemy& enemy = Put(0, kImp, 300.0f, 637.5f, 2.5f, 2.5f);
  MoveEnemies();
  EXPECT_TRUE(enemy.active);  // exactly on the edge
  MoveEnemies();
  EXPECT_FALSE(enemy.active);
}

// The angel's share of the sum is 32, so the limits are 48, 64, 56 and 64 for kinds 1 to 4, and a
// distance equal to the limit does not touch. For kind 1, x = 347.9 is cut to 347, 47 away, and
// touches; 252.1 is cut to 252, exactly 48 away, and does not.
TEST_F(EnemiesTest, ContactIsTestedOnTruncatedValuesAgainstTheSumOfTheRadii) {
  const struct {
    int kind;
    float x, y;
    bool touches;
  } cases[] = {
      {1, 348.0f, 300.0f, false}, {1, 347.9f, 300.0f, true},  {1, 252.1f, 300.0f, false},
      {3, 356.0f, 300.0f, false}, {3, 355.9f, 300.0f, true},  {2, 364.0f, 300.0f, false},
      {2, 363.9f, 300.0f, true},  {4, 300.0f, 236.9f, false}, {4, 300.0f, 237.0f, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "kind " << c.kind << " at " << c.x << ", " << c.y);
    SetUp();
    PlaceAngel(300.0f, 300.0f);
    Put(6, c.kind, c.x, c.y);
    CollideEnemies();
    // A contact uses the enemy up, so an inactive slot is the sign that it touched.
    EXPECT_EQ(!game.enemies[6].active, c.touches);
  }
}

// The push is 20 away from the enemy: one at 310 sends the angel at 300 left, one at 290 sends it
// right. The third kind throws the angel upwards instead, and all four set the lock timer to 15.
TEST_F(EnemiesTest, EachKindHasItsEffectAndSounds) {
  const struct {
    int kind;
    float x;
    float knock, vy;
    Calls sounds;
  } cases[] = {
      {1, 310.0f, -20.0f, 1.0f, {"PlaySoundHandle(21, 1, 1)"}},
      {2, 300.0f, 20.0f, 1.0f, {"PlaySoundHandle(21, 1, 1)"}},   // level: pushed right
      {3, 310.0f, 7.0f, -20.0f, {"PlaySoundHandle(22, 1, 1)"}},  // the push is left alone
      {4, 290.0f, 20.0f, 1.0f, {"PlaySoundHandle(23, 1, 1)", "PlaySoundHandle(21, 1, 1)"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    SetUp();
    PlaceAngel(300.0f, 300.0f);
    // Neither preset is a value that a contact sets, so a field left alone can be told from one
    // that was written.
    game.angel.vy = 1.0f;
    game.angel.knock_vx = 7.0f;
    Put(0, c.kind, c.x, 300.0f);

    CollideEnemies();

    EXPECT_FALSE(game.enemies[0].active);
    EXPECT_EQ(game.angel.knock_vx, c.knock);
    EXPECT_EQ(game.angel.vy, c.vy);
    EXPECT_EQ(game.angel.lock_timer, 15);
    // The order counts too: the reaper's death sound comes before the hit sound.
    EXPECT_EQ(fake::CallsNamed({"PlaySoundHandle"}), c.sounds);
  }
}

TEST_F(EnemiesTest, ReaperStealsThreeSoulsWithABurstFromTheAngel) {
  // The fractions show that the lost souls start at the angel's exact position, neither truncated
  // nor taken from the reaper.
  PlaceAngel(300.5f, 280.25f);
  // Fewer souls than the three stolen: the count stops at 0 instead of going to -1, yet the burst
  // still has three.
  game.soul_count = 2;
  game.lost_souls[4] = LostSoul{true, 1, 50.0f, 60.0f, -5.0f, 4.0f};
  Put(0, kReaper, 310.0f, 300.0f);

  CollideEnemies();

  EXPECT_EQ(game.soul_count, 0);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(game.lost_souls[i].active);
    EXPECT_EQ(game.lost_souls[i].x, 300.5f);
    EXPECT_EQ(game.lost_souls[i].y, 280.25f);
  }
  EXPECT_FALSE(game.lost_souls[3].active);
  EXPECT_EQ(game.lost_souls[4].x, 50.0f);  // not part of this burst
}

// The enemy at 310 pushes left and the one at 290 pushes right. The pushes do not add up to 0:
// slot 5 comes after slot 2 and overwrites its -20 with 20.
TEST_F(EnemiesTest, SeveralContactsInOneFrameEachTakeEffectInSlotOrder) {
  PlaceAngel(300.0f, 300.0f);
  Put(2, kImp, 310.0f, 300.0f);
  Put(5, kDemon, 290.0f, 300.0f);

  CollideEnemies();

  EXPECT_FALSE(game.enemies[2].active);
  EXPECT_FALSE(game.enemies[5].active);
  EXPECT_EQ(game.angel.knock_vx, 20.0f);  // the later slot's push stands
  EXPECT_EQ(fake::CountStartingWith("PlaySoundHandle(21"), 2);
}

TEST_F(EnemiesTest, DrawnWithTheTileOfTheirKindForTheFrame) {
  // The hundreds of a handle name the kind and the rest is the tile index, so 108 in the log is
  // enemy1_tiles[8]. The reaper has a single image for all frames.
  for (int i = 0; i < 9; ++i) game.enemy1_tiles[i] = 100 + i;
  for (int i = 0; i < 4; ++i) game.enemy2_tiles[i] = 200 + i;
  for (int i = 0; i < 6; ++i) game.enemy3_tiles[i] = 300 + i;
  game.enemy4_image = 400;
  Put(0, kImp, 10.9f, 20.0f);
  Put(1, kDemon, 30.0f, 40.0f);
  Put(2, kSpringHead, 50.0f, 60.0f);
  // -80.5 is drawn at -80: the cut goes towards zero, where rounding down would give -81.
  Put(3, kReaper, 70.0f, -80.5f);
  game.enemies[4] = Enemy{true, 5, 1.0f, 1.0f, 0.0f, 0.0f, 8.0f, 0};  // no such kind: not drawn

  const struct {
    int frame;
    Calls drawn;
  } cases[] = {
      {35,
       {"DrawImageRotated(10, 20, 1, 0, 108, 1, 0)", "DrawImageRotated(30, 40, 1, 0, 201, 1, 0)",
        "DrawImageRotated(50, 60, 1, 0, 302, 1, 0)", "DrawImageRotated(70, -80, 1, 0, 400, 1, 0)"}},
      {23,
       {"DrawImageRotated(10, 20, 1, 0, 105, 1, 0)", "DrawImageRotated(30, 40, 1, 0, 203, 1, 0)",
        "DrawImageRotated(50, 60, 1, 0, 305, 1, 0)", "DrawImageRotated(70, -80, 1, 0, 400, 1, 0)"}},
  };
  for (const auto& c : cases) {
    // Starts each case with an empty log, since the whole of it is compared, including the order
    // of the slots.
    platform().calls.clear();
    game.frame_count = c.frame;
    DrawEnemies();
    EXPECT_EQ(platform().calls, c.drawn);
  }
}

}  // namespace
