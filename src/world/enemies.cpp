#include "world/enemies.h"

#include <cmath>

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/lost_souls.h"

namespace {
constexpr float kPi = 3.1415927f;
constexpr int kReaperLifetime = 480;
constexpr float kKnockSpeed = 20.0f;
constexpr float kSpringSpeed = -20.0f;
constexpr int kContactLock = 15;
constexpr int kReaperSteal = 3;

void Spawn(int kind, float y, float vx, float vy, float radius) {
  Enemy& enemy = game.enemies[game.enemy_next];
  enemy.active = true;
  enemy.x = static_cast<float>(RandomUpTo(600) + (kind == 4 ? 32 : 20));
  enemy.y = y;
  enemy.vx = vx;
  enemy.vy = vy;
  enemy.radius = radius;
  enemy.kind = kind;
  enemy.age = 0;
  game.enemy_next = (game.enemy_next + 1) % kRingSize;
}

// Sets the enemy's speed for this frame. Returns false when a reaper's time is up.
bool Steer(Enemy& enemy) {
  switch (enemy.kind) {
    case 2:
      enemy.vx = enemy.x < game.angel.x ? 1.0f : -1.0f;
      enemy.vy = 1.5f;
      break;
    case 3: {
      const float angle = static_cast<float>(enemy.age) * kPi / 128.0f;
      enemy.vx = 2.5f * static_cast<float>(std::cos(static_cast<double>(angle)));
      break;
    }
    case 4: {
      if (enemy.age > kReaperLifetime) return false;
      const int phase = enemy.age % 120;
      if (phase == 1) {
        // Aim at where the angel is now and keep that heading for the whole dash.
        const float dx = game.angel.x - enemy.x;
        const float dy = game.angel.y - enemy.y;
        const float angle = static_cast<float>(std::atan2(static_cast<double>(dy), static_cast<double>(dx)));
        enemy.vx = 5.0f * static_cast<float>(std::cos(static_cast<double>(angle)));
        enemy.vy = 5.0f * static_cast<float>(std::sin(static_cast<double>(angle)));
      } else if (phase >= 80) {
        enemy.vx = 0.0f;
        enemy.vy = 0.0f;
      }
      break;
    }
    default:
      break;
  }
  return true;
}

bool Touches(const Enemy& enemy) {
  const int r = static_cast<int>(enemy.radius);
  const int a = static_cast<int>(game.angel.radius);
  const int dy = static_cast<int>(game.angel.y) - static_cast<int>(enemy.y);
  const int dx = static_cast<int>(game.angel.x) - static_cast<int>(enemy.x);
  return dx * dx + dy * dy < (a + r) * (a + r);
}
}  // namespace

void SpawnEnemies() {
  const int f = game.frame_count;
  if (f % 150 == 149) Spawn(1, 20.0f, 2.5f, 2.5f, 16.0f);
  if (f % 320 == 319) Spawn(2, 20.0f, 0.0f, 0.0f, 32.0f);
  if (f % 520 == 519) Spawn(3, 20.0f, 0.0f, 1.2f, 24.0f);
  if (f % 550 == 549 && f > 3590) Spawn(4, 620.0f, 0.0f, 0.0f, 32.0f);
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
    if (!enemy.active || !Touches(enemy)) continue;
    enemy.active = false;
    if (enemy.kind == 3) {
      angel.vy = kSpringSpeed;
      PlaySoundHandle(game.spring_sound, kPlayModeOnce, kFromStart);
    } else {
      angel.knock_vx = enemy.x > angel.x ? -kKnockSpeed : kKnockSpeed;
      if (enemy.kind == 4) {
        LoseSouls(kReaperSteal, angel.x, angel.y);
        PlaySoundHandle(game.death_sound, kPlayModeOnce, kFromStart);
      }
      PlaySoundHandle(game.hit_sound, kPlayModeOnce, kFromStart);
    }
    angel.lock_timer = kContactLock;
  }
}
