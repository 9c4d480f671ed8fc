#pragma once

// The draw pass of a frame of play: backdrop, actors in their fixed order, then the HUD.
void DrawFrame();
void DrawBackdrop();
void DrawHud();
