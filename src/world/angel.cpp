#include "world/angel.h"

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/lost_souls.h"

namespace {
constexpr float kStep = 8.0f;  // Left / Right per frame
constexpr float kJumpSpeed = -16.0f;
constexpr float kGravity = 0.5f;  // at the start, on a cloud and after a jump
constexpr float kGlideSpeed = 2.5f;
constexpr float kFallGravity = 0.7f;  // after a glide is released, and after a fall
constexpr float kRadius = 32.0f;
// Where the angel waits at the start of every run and comes back after a fall.
constexpr float kRespawnX = 320.0f;
constexpr float kRespawnY = 320.0f;
constexpr float kParkedY = 700.0f;    // where a fallen angel waits, out of sight
constexpr float kWallMargin = 10.0f;  // the final clamp keeps x this far inside the field
constexpr int kFallLock = 50;
constexpr int kFallLoss = 5;
constexpr int kBoxHalf = 40;  // landing box around a cloud's centre
constexpr float kTopAboveCentre = 6.0f;
constexpr float kTopHalfWidth = 40.0f;
constexpr float kFootAboveCentre = 2.5f;  // where a landing puts the foot: above the cloud's centre

bool Between(int value, int a, int b) { return (a <= value && value <= b) || (b <= value && value <= a); }

// Does the angel, whose centre started this frame at start_y, come to rest on this cloud?
// Either it is inside the cloud's box, or its foot crossed the cloud's top line this frame
// within the line's width.
bool LandsOn(const Angel& angel, float start_y, const Cloud& cloud) {
  const int ax = static_cast<int>(angel.x);
  const int ay = static_cast<int>(angel.y);
  const int cx = static_cast<int>(cloud.x);
  const int cy = static_cast<int>(cloud.y);
  if (cx - kBoxHalf < ax && ax < cx + kBoxHalf && cy - kBoxHalf < ay && ay < cy + kBoxHalf) {
    return true;
  }
  const int foot_before = static_cast<int>(start_y + angel.radius);
  const int foot_now = static_cast<int>(angel.y + angel.radius);
  const int top = static_cast<int>(cloud.y - kTopAboveCentre);
  const int left = static_cast<int>(cloud.x - kTopHalfWidth);
  const int right = static_cast<int>(cloud.x + kTopHalfWidth);
  // The horizontal bound holds even when the foot did not move a whole pixel: otherwise a
  // cloud anywhere on the field whose top lies at the foot's height would catch the angel.
  return Between(top, foot_before, foot_now) && left <= ax && ax <= right;
}

void Land(Angel& angel, const Cloud& cloud) {
  angel.y = cloud.y - angel.radius - kFootAboveCentre;
  angel.vy = 0.0f;
  angel.gravity = kGravity;
  angel.jumping = 0;
  angel.gliding = 0;
}

void FallOut(Angel& angel) {
  angel.gravity = kFallGravity;
  angel.y = kParkedY;
  angel.jumping = 0;
  angel.gliding = 0;
  angel.waiting = 1;
  angel.lock_timer = kFallLock;
  angel.loss_pending = 1;
  PlaySoundHandle(game.miss_sound, kPlayModeOnce, kFromStart);
}

void Jump(Angel& angel) {
  angel.vy = kJumpSpeed;
  angel.gravity = kGravity;
  angel.jumping = 1;
  PlaySoundHandle(game.jump_sound, kPlayModeOnce, kFromStart);
}

void Controls(Angel& angel) {
  if (IsKeyDown(kKeyLeft)) {
    angel.x = angel.x - kStep;
  } else if (IsKeyDown(kKeyRight)) {
    angel.x = angel.x + kStep;
  }
  const bool space = IsKeyDown(kKeySpace);
  if (space && !angel.jumping && !angel.jump_latch) {
    Jump(angel);
  } else if (space && angel.jumping && angel.vy > 0.0f) {
    angel.vy = kGlideSpeed;
    angel.gravity = 0.0f;
    angel.gliding = 1;
    angel.jump_latch = 1;
  } else if (!space && angel.gliding) {
    angel.gliding = 0;
    angel.gravity = kFallGravity;
    angel.jump_latch = 1;
  } else if (!space) {
    angel.jump_latch = 0;
  }
}

// The push of an enemy contact, then the first of the two clamps of x (see KeepOffTheWalls).
void PushWithinTheField(Angel& angel) {
  angel.x = angel.x + angel.knock_vx;
  if (angel.x < 0.0f) {
    angel.x = 0.0f;
  } else if (angel.x > kFieldSize) {
    angel.x = kFieldSize;
  }
}

// Tested before this frame's move, so the angel can be drawn above the top edge for a frame.
void StopAtTheTop(Angel& angel) {
  if (angel.y < 0.0f) {
    angel.y = 0.0f;
    angel.vy = 0.0f;
  }
}

void MoveUnderGravity(Angel& angel) {
  angel.vy = angel.vy + angel.gravity;
  angel.y = angel.y + angel.vy;
}

// The push of a contact lasts one frame longer than the lock of the controls.
void CountDownTheLock(Angel& angel) {
  angel.lock_timer -= 1;
  if (angel.lock_timer < 0) {
    angel.lock_timer = 0;
    angel.knock_vx = 0.0f;
  }
}

// The clouds stand where the last frame left them. Every cloud is tried in slot order and the
// loop does not stop at a landing, so when two qualify the later slot wins.
void LandOnClouds(Angel& angel, float start_y) {
  for (const Cloud& cloud : game.clouds) {
    if (cloud.active && angel.vy >= 0.0f && LandsOn(angel, start_y, cloud)) Land(angel, cloud);
  }
}

// Out of play: held still, and once the lock is over put back at the respawn point. After a
// fall its loss comes due then, when the hidden wait is over.
void HoldWhileWaiting(Angel& angel) {
  if (!angel.waiting) return;
  angel.vy = 0.0f;
  if (angel.lock_timer != 0) return;
  if (angel.loss_pending == 1) {
    angel.loss_pending = 0;
    LoseSouls(kFallLoss, kRespawnX, kRespawnY);
  }
  angel.x = kRespawnX;
  angel.y = kRespawnY;
}

// Space brings a waiting angel back into play with a jump, once the lock is over.
void RestartJump(Angel& angel) {
  if (angel.waiting && angel.lock_timer == 0 && IsKeyDown(kKeySpace)) {
    Jump(angel);
    angel.waiting = 0;
    angel.jump_latch = 1;
  }
}

// The second clamp of x. Kept apart from the first on purpose: the landing between the two
// sees x clamped to 0..640 only, so an angel pushed past a wall over a cloud beside it still
// lands; joining them into one clamp to 10..630 would change that.
void KeepOffTheWalls(Angel& angel) {
  if (angel.x < kWallMargin) {
    angel.x = kWallMargin;
  } else if (angel.x > kFieldSize - kWallMargin) {
    angel.x = kFieldSize - kWallMargin;
  }
}
}  // namespace

void ResetAngel() {
  Angel& angel = game.angel;
  angel.x = kRespawnX;
  angel.y = kRespawnY;
  angel.vy = 0.0f;
  angel.gravity = kGravity;
  angel.knock_vx = 0.0f;
  angel.radius = kRadius;
  angel.jumping = 0;
  angel.gliding = 0;
  angel.jump_latch = 0;
  angel.waiting = 1;
  angel.lock_timer = 0;
  angel.loss_pending = 0;
}

void UpdateAngel() {
  Angel& angel = game.angel;
  PushWithinTheField(angel);
  StopAtTheTop(angel);
  const float start_y = angel.y;
  MoveUnderGravity(angel);
  CountDownTheLock(angel);
  LandOnClouds(angel, start_y);
  if (angel.y >= kFieldSize && !angel.waiting) FallOut(angel);
  HoldWhileWaiting(angel);
  if (!angel.waiting && angel.lock_timer == 0) Controls(angel);
  RestartJump(angel);
  KeepOffTheWalls(angel);
}
