#pragma once

// The player's angel: push and clamps, gravity, the lock, landing on clouds, falling out and
// coming back, the controls (jump, glide, release) and the restart jump.
void UpdateAngel();
// The angel's start values: waiting at the respawn point, at rest, nothing pending.
void ResetAngel();
