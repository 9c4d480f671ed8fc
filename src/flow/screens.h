#pragma once

// The still screens between runs. Each draws, presents and then polls the keyboard until the
// player answers or the window is closed.
void TitleScreen();
void InstructionsScreen();   // once, before the first run
void EndingScreen();         // the picture judged by the souls saved; Return starts a new run

// Gives every field a run uses its start value: the angel waiting at (320, 320), no clouds,
// enemies, souls or lost souls, both counters 0.
void ResetRunState();
// ResetRunState, then the music of play from its beginning.
void ResetRun();
