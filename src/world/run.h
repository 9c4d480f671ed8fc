#pragma once

// Gives every field a run uses its start value: the angel waiting at its respawn point, no
// clouds, enemies, souls or lost souls, both counters 0. Assets and colours stay as they are.
void ResetRunState();
