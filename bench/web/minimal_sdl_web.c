/* The least an SDL game does in a page, as a yardstick for the browser build: a 640 x 640 window
 * (the canvas, resizable as the game's), SDL's WebGL renderer as the game's, a picture of the same
 * size, and at 60 frames a second clear, copy, present and read the events, each wait going back to
 * the browser (built with ASYNCIFY as the game is). */
#include <SDL.h>

int main(void) {
  if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
  SDL_Window* window = SDL_CreateWindow("minimal", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 640, 640,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : NULL;
  if (!renderer) return 1;
  SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 640, 640, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_FillRect(picture, NULL, SDL_MapRGB(picture->format, 40, 90, 200));
  SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, picture);
  SDL_FreeSurface(picture);
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  for (int open = 1; open;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) open = open && event.type != SDL_QUIT;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, NULL, NULL);
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    SDL_Delay(next > now ? (Uint32)((next - now) * 1000 / SDL_GetPerformanceFrequency()) : 0);
    SDL_RenderPresent(renderer);
  }
  SDL_Quit();
  return 0;
}
