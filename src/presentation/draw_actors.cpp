#include "presentation/draw_actors.h"

#include "platform/platform.h"
#include "state/game_state.h"

void DrawAngel() {
  const Angel& angel = game.angel;
  const int tile = (game.frame_count % 32) / 8;
  const std::int32_t* sheet = angel.gliding   ? game.angel_glide_tiles
                              : angel.jumping ? game.angel_jump_tiles
                                              : game.angel_stand_tiles;
  DrawImageRotated(static_cast<int>(angel.x), static_cast<int>(angel.y), 1.0, 0.0, sheet[tile], 1, 0);
}

void DrawRespawnCloud() {
  const Angel& angel = game.angel;
  if (!angel.waiting || angel.lock_timer != 0) return;
  DrawImageRotated(static_cast<int>(angel.x), static_cast<int>(angel.radius + angel.y + 3.0), 1.0, 0.0,
                   game.cloud_image, 1, 0);
}

void DrawClouds() {
  for (const Cloud& cloud : game.clouds) {
    if (!cloud.active) continue;
    DrawImageRotated(static_cast<int>(cloud.x), static_cast<int>(cloud.y), 1.0, 0.0,
                     game.cloud_image, 1, 0);
  }
}

void DrawEnemies() {
  const int f = game.frame_count;
  for (const Enemy& enemy : game.enemies) {
    if (!enemy.active) continue;
    std::int32_t image;
    switch (enemy.kind) {
      case 1: image = game.enemy1_tiles[(f % 36) / 4]; break;
      case 2: image = game.enemy2_tiles[(f % 24) / 6]; break;
      case 3: image = game.enemy3_tiles[(f % 24) / 4]; break;
      case 4: image = game.enemy4_image; break;
      default: continue;
    }
    DrawImageRotated(static_cast<int>(enemy.x), static_cast<int>(enemy.y), 1.0, 0.0, image, 1, 0);
  }
}

void DrawSouls() {
  const int tile = (game.frame_count % 30) / 6;
  for (const Soul& soul : game.souls) {
    if (!soul.active || soul.kind < 0 || soul.kind > 2) continue;
    DrawImageRotated(static_cast<int>(soul.x), static_cast<int>(soul.y), 1.0, 0.0,
                     game.soul_tiles[soul.kind][tile], 1, 0);
  }
}

void DrawLostSouls() {
  for (const LostSoul& soul : game.lost_souls) {
    if (!soul.active || soul.kind < 0 || soul.kind > 2) continue;
    DrawImageRotated(static_cast<int>(soul.x), static_cast<int>(soul.y), 1.0, 0.0,
                     game.soul_tiles[soul.kind][0], 1, 0);
  }
}
