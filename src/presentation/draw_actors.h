#pragma once

// The draw step of every actor: each draws the live ones centred on their truncated position,
// with the animation tile of the frame. DrawFrame calls them in its fixed order.
void DrawAngel();
// The cloud the waiting angel stands on at the respawn point.
void DrawRespawnCloud();
void DrawClouds();
void DrawEnemies();
void DrawSouls();
void DrawLostSouls();
