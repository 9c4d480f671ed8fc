#pragma once

// The still screens between runs. Each draws, presents and then polls the keyboard until the
// player answers or the window is closed.
void TitleScreen();
void InstructionsScreen();   // once, before the first run
void EndingScreen();         // the picture judged by the souls saved; Return starts a new run

// ResetRunState, then the music of play from its beginning.
void ResetRun();
