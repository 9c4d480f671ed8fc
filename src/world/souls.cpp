#include "world/souls.h"

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/contact.h"
#include "world/ring.h"

namespace {
constexpr int kPeriod = 40;  // a soul on frames 39, 79, 119, ...
constexpr int kPhase = 39;
constexpr float kLeftX = 16.0f;
constexpr float kRightX = 624.0f;
constexpr float kSpeed = 2.5f;
constexpr float kRadius = 16.0f;
}  // namespace

void SpawnSoul() {
  if (game.frame_count % kPeriod != kPhase) return;
  Soul& soul = TakeRingSlot(game.souls, game.soul_next);
  soul.active = true;
  // Three draws, in this order: the side, the height, the kind.
  const bool from_left = RandomUpTo(1) == 0;
  soul.x = from_left ? kLeftX : kRightX;
  soul.vx = from_left ? kSpeed : -kSpeed;
  soul.y = static_cast<float>(RandomUpTo(400) + 20);
  soul.vy = 0.0f;
  soul.radius = kRadius;
  soul.kind = RandomUpTo(kSoulKinds - 1);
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
  for (Soul& soul : game.souls) {
    if (!soul.active || !TouchesAngel(soul.x, soul.y, soul.radius)) continue;
    game.soul_count += 1;
    soul.active = false;
    PlaySoundHandle(game.get_sound, kPlayModeOnce, kFromStart);
  }
}
