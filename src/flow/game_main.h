#pragma once

// Start-up, the screens, the frame loop and shutdown. Returns the exit status: -1 when the
// platform cannot start, 0 after the window was closed.
int GameMain();

// The start-up before the screens: the window, every picture and sound, the colours and the
// state of a new run. Returns 0 when ready, -1 when the platform cannot start.
int StartGame();

// One frame of play: update the world once, draw it, present it and count it; after the last
// frame of a run, the ending.
void RunFrame();
