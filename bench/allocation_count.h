#pragma once
// Counts every heap allocation of the process: C++'s own, and SDL's once CountSdlAllocations
// has run (SDL_image, SDL_mixer and SDL_ttf allocate through SDL too).

// Call before anything else of SDL.
void CountSdlAllocations();

// Allocations so far.
long Allocations();
