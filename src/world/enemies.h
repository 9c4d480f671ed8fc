#pragma once

// Four kinds of enemies share one ring of 30 slots:
//   1 sinks diagonally and turns at the walls, 2 steers towards the angel,
//   3 sways (a spring: throws the angel upwards), 4 the reaper, which dashes at the angel
//   in the second half of a run and steals three souls.
void SpawnEnemies();
void MoveEnemies();
void CollideEnemies();
