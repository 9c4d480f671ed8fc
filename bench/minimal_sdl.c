/* The least an SDL game does, as a yardstick: a window of SIZE x SIZE pixels (default 640), SDL's
 * software renderer writing to it directly (the cheapest where there is no GPU), a 640 x 640
 * picture scaled smoothly to the window, and at 60 frames a second clear, copy, present and read
 * the events, for the number of frames given (default 300), or until the window is closed.
 * With "still" after the size it draws once and then only waits for events until the window is
 * closed: a program standing still.
 *   volukira_minimal_sdl [FRAMES [SIZE [still]]] */
#include <SDL.h>
#include <stdlib.h>
#include <string.h>

int main(int argc, char** argv) {
  const int frames = argc > 1 ? atoi(argv[1]) : 300;
  const int size = argc > 2 ? atoi(argv[2]) : 640;
  const int still = argc > 3 && strcmp(argv[3], "still") == 0;
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size, size, 0);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : NULL;
  if (!renderer) return 1;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, NULL, SDL_MapRGB(picture->format, 40, 90, 200));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_FreeSurface(picture);
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  int open = 1;
  for (int frame = 0; open && (still || frame < frames); ++frame) {
    SDL_Event event;
    if (still && frame > 0) {
      if (SDL_WaitEvent(&event)) open = event.type != SDL_QUIT;
      continue;
    }
    while (SDL_PollEvent(&event)) open = open && event.type != SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    if (next > now) SDL_Delay((Uint32)((next - now) * 1000 / SDL_GetPerformanceFrequency()));
    SDL_RenderPresent(renderer);
  }
  SDL_DestroyTexture(texture);
  SDL_DestroyRenderer(renderer);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}
