#pragma once

// The player's angel: push and clamps, gravity, the lock, landing on clouds, falling out and
// coming back, the controls (jump, glide, release) and the restart jump.
void UpdateAngel();
void DrawAngel();
// The cloud the waiting angel stands on at the respawn point.
void DrawRespawnCloud();
