#pragma once

// The music, played by name.
inline constexpr char kTitleMusic[] = "file/title.mp3";     // once, on the title screen
inline constexpr char kMusicOfPlay[] = "file/bgm.mp3";      // looped through every run
inline constexpr char kEndingMusic[] = "file/cleared.mp3";  // once, from the ending picture on

// The still screens between runs. Each draws, presents and then polls the keyboard until the
// player answers or the window is closed.
void TitleScreen();
void InstructionsScreen();  // once, before the first run
void EndingScreen();        // the picture judged by the souls saved; Return starts a new run

// ResetRunState, then the music of play from its beginning.
void ResetRun();
