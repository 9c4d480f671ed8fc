#include "presentation/draw_actors.h"

#include "platform/platform.h"
#include "state/game_state.h"

namespace {
// Every actor is drawn the same way: its picture centred on the point, unscaled, unturned,
// with the colour key and not mirrored.
void DrawCentred(int x, int y, std::int32_t image) {
  DrawImageRotated(x, y, 1.0, 0.0, image, kTransparent, kNotMirrored);
}

// Centred on a position, each coordinate truncated toward zero on its own.
void DrawCentred(float x, float y, std::int32_t image) { DrawCentred(static_cast<int>(x), static_cast<int>(y), image); }
}  // namespace

void DrawAngel() {
  const Angel& angel = game.angel;
  const int tile = (game.frame_count % 32) / 8;
  const std::int32_t* sheet = angel.gliding   ? game.angel_glide_tiles
                              : angel.jumping ? game.angel_jump_tiles
                                              : game.angel_stand_tiles;
  DrawCentred(angel.x, angel.y, sheet[tile]);
}

void DrawRespawnCloud() {
  const Angel& angel = game.angel;
  if (!angel.waiting || angel.lock_timer != 0) return;
  // Kept: the cloud's centre is 3.0 (a double) below the angel's foot, where a landing puts the
  // foot 2.5 above a cloud's centre; the sum is truncated from double. At the respawn point
  // that draws the cloud at y = 355; 2.5 would draw it at 354.
  DrawCentred(static_cast<int>(angel.x), static_cast<int>(angel.radius + angel.y + 3.0), game.cloud_image);
}

void DrawClouds() {
  for (const Cloud& cloud : game.clouds) {
    if (!cloud.active) continue;
    DrawCentred(cloud.x, cloud.y, game.cloud_image);
  }
}

void DrawEnemies() {
  const int f = game.frame_count;
  for (const Enemy& enemy : game.enemies) {
    if (!enemy.active) continue;
    std::int32_t image;
    switch (enemy.kind) {
      case kImp: image = game.enemy1_tiles[(f % 36) / 4]; break;
      case kDemon: image = game.enemy2_tiles[(f % 24) / 6]; break;
      case kSpringHead: image = game.enemy3_tiles[(f % 24) / 4]; break;
      case kReaper: image = game.enemy4_image; break;
      default: continue;
    }
    DrawCentred(enemy.x, enemy.y, image);
  }
}

void DrawSouls() {
  const int tile = (game.frame_count % 30) / 6;
  for (const Soul& soul : game.souls) {
    if (!soul.active || soul.kind < 0 || soul.kind >= kSoulKinds) continue;
    DrawCentred(soul.x, soul.y, game.soul_tiles[soul.kind][tile]);
  }
}

void DrawLostSouls() {
  for (const LostSoul& soul : game.lost_souls) {
    if (!soul.active || soul.kind < 0 || soul.kind >= kSoulKinds) continue;
    DrawCentred(soul.x, soul.y, game.soul_tiles[soul.kind][0]);
  }
}
