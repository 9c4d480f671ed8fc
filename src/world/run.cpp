/*
 * Puts the shared game record back to a run's start, emptying slots by clearing their active flags
 * alone.
 */
#include "world/run.h"

#include "state/game_state.h"
#include "world/angel.h"

void ResetRunState() {
  ResetAngel();
  game.frame_count = 0;
  game.soul_count = 0;
  for (Cloud& cloud : game.clouds) cloud.active = false;
  for (Enemy& enemy : game.enemies) enemy.active = false;
  for (Soul& soul : game.souls) soul.active = false;
  for (LostSoul& soul : game.lost_souls) soul.active = false;
  // Each ring's first spawn then takes slot 0.
  game.cloud_next = 0;
  game.enemy_next = 0;
  game.soul_next = 0;
}
