#include "world/clouds.h"

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/ring.h"

namespace {
constexpr int kPeriod = 50;  // a cloud on frames 1, 51, 101, ...
constexpr int kPhase = 1;
constexpr float kSpawnY = 20.0f;
constexpr float kSinkSpeed = 2.5f;
}  // namespace

void SpawnCloud() {
  if (game.frame_count % kPeriod != kPhase) return;
  Cloud& cloud = TakeRingSlot(game.clouds, game.cloud_next);
  cloud.active = true;
  cloud.x = static_cast<float>(RandomUpTo(600) + 20);
  cloud.y = kSpawnY;
  cloud.vy = kSinkSpeed;
}

void MoveClouds() {
  for (Cloud& cloud : game.clouds) {
    if (!cloud.active) continue;
    cloud.y = cloud.y + cloud.vy;
    // A cloud is freed once it has sunk below the field; one exactly on the bottom edge stays.
    if (cloud.y > kFieldSize) cloud.active = false;
  }
}
