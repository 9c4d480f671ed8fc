#pragma once

// Every 40 frames a soul drifts in from the left or right edge; touching one saves it.
void SpawnSoul();
void MoveSouls();
void CollectSouls();
