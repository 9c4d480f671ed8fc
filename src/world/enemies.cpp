#include "world/enemies.h"

#include <cmath>

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/contact.h"
#include "world/lost_souls.h"
#include "world/ring.h"

namespace {
// When a kind comes and how it starts. It spawns on the frames whose frame_count % every is
// on, once frame_count is past after; at x = RandomUpTo(600) + x_from (the spawn's only
// random draw), with the y, speed and radius given. A speed that the kind's steering sets in
// its first move, in the spawn frame, starts at 0.
struct Schedule {
  std::int32_t kind;
  int every;
  int on;
  int after;
  int x_from;
  float y;
  float vx;
  float vy;
  float radius;
};

constexpr int kFromTheStart = -1;  // every frame of a run is past this one

// In the order the kinds are tried: one frame can bring two, in consecutive slots, the lower
// kind first.
constexpr Schedule kSchedule[] = {
    {/*kind=*/kImp, /*every=*/150, /*on=*/149, /*after=*/kFromTheStart,
     /*x_from=*/20, /*y=*/20.0f, /*vx=*/2.5f, /*vy=*/2.5f, /*radius=*/16.0f},
    {/*kind=*/kDemon, /*every=*/320, /*on=*/319, /*after=*/kFromTheStart,
     /*x_from=*/20, /*y=*/20.0f, /*vx=*/0.0f, /*vy=*/0.0f, /*radius=*/32.0f},
    {/*kind=*/kSpringHead, /*every=*/520, /*on=*/519, /*after=*/kFromTheStart,
     /*x_from=*/20, /*y=*/20.0f, /*vx=*/0.0f, /*vy=*/1.2f, /*radius=*/24.0f},
    // The reaper comes in the second half of a run only, near the bottom.
    {/*kind=*/kReaper, /*every=*/550, /*on=*/549, /*after=*/kLastFrameOfRun / 2,
     /*x_from=*/32, /*y=*/620.0f, /*vx=*/0.0f, /*vy=*/0.0f, /*radius=*/32.0f},
};

constexpr float kPi = 3.1415927f;
constexpr float kDemonSpeedX = 1.0f;
constexpr float kDemonSpeedY = 1.5f;
constexpr float kSwayWidth = 2.5f;  // the spring head's greatest speed sideways
constexpr float kDashSpeed = 5.0f;
constexpr int kDashCycle = 120;  // the reaper aims at age 1 of every cycle ...
constexpr int kDashStop = 80;    // ... and stands still from this age of the cycle on
constexpr int kReaperLifetime = 480;
constexpr float kKnockSpeed = 20.0f;
constexpr float kSpringSpeed = -20.0f;
constexpr int kContactLock = 15;
constexpr int kReaperSteal = 3;

void Spawn(const Schedule& entry) {
  Enemy& enemy = TakeRingSlot(game.enemies, game.enemy_next);
  enemy.active = true;
  enemy.x = static_cast<float>(RandomUpTo(600) + entry.x_from);
  enemy.y = entry.y;
  enemy.vx = entry.vx;
  enemy.vy = entry.vy;
  enemy.radius = entry.radius;
  enemy.kind = entry.kind;
  enemy.age = 0;
}

// The steering of each kind sets its speed for this frame's move.
// Kept: the float -> double -> float round trips of the spring head's sway and the reaper's aim.
// The angle is stored as a float, and each cosine or sine is rounded to a float before the
// product. Computing in double throughout would shift the paths by fractions of a pixel, enough
// in time to change which contacts happen.

void SteerDemon(Enemy& enemy) {
  // An enemy level with the angel steers left.
  enemy.vx = enemy.x < game.angel.x ? kDemonSpeedX : -kDemonSpeedX;
  enemy.vy = kDemonSpeedY;
}

void SwaySpringHead(Enemy& enemy) {
  const float angle = static_cast<float>(enemy.age) * kPi / 128.0f;
  enemy.vx = kSwayWidth * static_cast<float>(std::cos(static_cast<double>(angle)));
}

// Returns false when the reaper's time is up.
bool SteerReaper(Enemy& enemy) {
  if (enemy.age > kReaperLifetime) return false;
  const int phase = enemy.age % kDashCycle;
  if (phase == 1) {
    // Aim at where the angel is now and keep that heading for the whole dash.
    const float dx = game.angel.x - enemy.x;
    const float dy = game.angel.y - enemy.y;
    const float angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
    enemy.vx = kDashSpeed * static_cast<float>(std::cos(static_cast<double>(angle)));
    enemy.vy = kDashSpeed * static_cast<float>(std::sin(static_cast<double>(angle)));
  } else if (phase >= kDashStop) {
    enemy.vx = 0.0f;
    enemy.vy = 0.0f;
  }
  return true;
}

// Sets the enemy's speed for this frame. Returns false when a reaper's time is up.
bool Steer(Enemy& enemy) {
  switch (enemy.kind) {
    case kDemon: SteerDemon(enemy); break;
    case kSpringHead: SwaySpringHead(enemy); break;
    case kReaper: return SteerReaper(enemy);
    default: break;  // the imp keeps its speed
  }
  return true;
}
}  // namespace

void SpawnEnemies() {
  const int f = game.frame_count;
  for (const Schedule& entry : kSchedule) {
    if (f % entry.every == entry.on && f > entry.after) Spawn(entry);
  }
}

void MoveEnemies() {
  for (Enemy& enemy : game.enemies) {
    if (!enemy.active) continue;
    enemy.age += 1;
    if (!Steer(enemy)) {
      enemy.active = false;
      continue;
    }
    enemy.x = enemy.x + enemy.vx;
    enemy.y = enemy.y + enemy.vy;
    // Turn back from the walls; the position itself is not corrected.
    if (enemy.x < enemy.radius || enemy.x > kFieldSize - enemy.radius) enemy.vx = -enemy.vx;
    if (enemy.y > kFieldSize) enemy.active = false;
  }
}

void CollideEnemies() {
  Angel& angel = game.angel;
  for (Enemy& enemy : game.enemies) {
    if (!enemy.active || !TouchesAngel(enemy.x, enemy.y, enemy.radius)) continue;
    enemy.active = false;
    if (enemy.kind == kSpringHead) {
      angel.vy = kSpringSpeed;
      PlaySoundHandle(game.spring_sound, kPlayModeOnce, kFromStart);
    } else {
      // Pushed away from the enemy, judged on the untruncated centres; to the right when level.
      angel.knock_vx = enemy.x > angel.x ? -kKnockSpeed : kKnockSpeed;
      if (enemy.kind == kReaper) {
        LoseSouls(kReaperSteal, angel.x, angel.y);
        PlaySoundHandle(game.death_sound, kPlayModeOnce, kFromStart);
      }
      PlaySoundHandle(game.hit_sound, kPlayModeOnce, kFromStart);
    }
    angel.lock_timer = kContactLock;
  }
}
