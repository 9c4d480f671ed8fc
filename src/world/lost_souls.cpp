#include "world/lost_souls.h"

#include "platform/platform.h"
#include "state/game_state.h"

namespace {
// Each record of a burst leaves at its own sideways speed, all at the same upward speed.
constexpr float kBurstVx[kLostSoulCount] = {3.0f, -3.0f, 0.5f, 5.0f, -5.0f};
constexpr float kBurstVy = -3.0f;
// Kept: a double. Each frame vy + 0.7 is summed in double and rounded to float; a float 0.7f
// would round differently and put the burst on other heights after a few frames.
constexpr double kGravity = 0.7;
}  // namespace

void LoseSouls(int n, float px, float py) {
  game.soul_count -= n;
  if (game.soul_count < 0) game.soul_count = 0;
  for (int i = 0; i < n; ++i) {
    LostSoul& soul = game.lost_souls[i];
    soul.x = px;
    soul.y = py;
    soul.active = true;
    soul.vy = kBurstVy;
    soul.kind = RandomUpTo(kSoulKinds - 1);
    soul.vx = kBurstVx[i];
  }
}

void MoveLostSouls() {
  // Records stay in flight for the rest of the run; below the field they are simply clipped.
  for (LostSoul& soul : game.lost_souls) {
    if (!soul.active) continue;
    soul.x = soul.x + soul.vx;
    soul.y = soul.y + soul.vy;
    soul.vy = static_cast<float>(soul.vy + kGravity);
  }
}
