#pragma once

// Four kinds of enemies share one ring of 30 slots: the imp sinks diagonally and turns at the
// walls, the demon steers towards the angel, the spring head sways and throws the angel
// upwards, and the reaper dashes at the angel in the second half of a run and steals three
// souls. Every touch knocks the angel (or throws it) and locks its controls for a moment.
void SpawnEnemies();
void MoveEnemies();
void CollideEnemies();
