#include "world/souls.h"

#include "platform/platform.h"
#include "state/game_state.h"

namespace {
constexpr float kSpeed = 2.5f;
constexpr float kRadius = 16.0f;
}  // namespace

void SpawnSoul() {
  if (game.frame_count % 40 != 39) return;
  Soul& soul = game.souls[game.soul_next];
  soul.active = true;
  const bool from_left = RandomUpTo(1) == 0;
  soul.x = from_left ? 16.0f : 624.0f;
  soul.vx = from_left ? kSpeed : -kSpeed;
  soul.y = static_cast<float>(RandomUpTo(400) + 20);
  soul.vy = 0.0f;
  soul.radius = kRadius;
  soul.kind = RandomUpTo(2);
  game.soul_next = (game.soul_next + 1) % kRingSize;
}

void MoveSouls() {
  // Every slot drifts on, live or not; a soul that left the field keeps its slot until the
  // ring comes round to it again.
  for (Soul& soul : game.souls) {
    soul.x = soul.x + soul.vx;
    soul.y = soul.y + soul.vy;
  }
}

void CollectSouls() {
  const int a = static_cast<int>(game.angel.radius);
  const int ay = static_cast<int>(game.angel.y);
  const int ax = static_cast<int>(game.angel.x);
  for (Soul& soul : game.souls) {
    if (!soul.active) continue;
    const int r = static_cast<int>(soul.radius);
    const int dy = ay - static_cast<int>(soul.y);
    const int dx = ax - static_cast<int>(soul.x);
    if (dx * dx + dy * dy >= (a + r) * (a + r)) continue;
    game.soul_count += 1;
    soul.active = false;
    PlaySoundHandle(game.get_sound, kPlayModeOnce, kFromStart);
  }
}
