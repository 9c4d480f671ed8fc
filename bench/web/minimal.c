/* The least an SDL game does in the browser, as the yardstick of the browser's bench: a canvas as
 * large as the page in device pixels (SDL sizes it from the page's CSS), SDL's renderer (WebGL, as
 * the game's), a 640 x 640 picture scaled smoothly to the largest square the canvas holds, and at 60
 * frames a second clear, copy, present and read the events, each frame's wait given back to the
 * browser (SDL_Delay sleeps through ASYNCIFY), for as long as the page is open. */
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
  SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
  const Uint64 period = SDL_GetPerformanceFrequency() / 60;
  Uint64 next = SDL_GetPerformanceCounter();
  for (;;) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(renderer, &width, &height);
    const int side = width < height ? width : height;
    const SDL_Rect to = {(width - side) / 2, (height - side) / 2, side, side};
    SDL_RenderCopy(renderer, texture, NULL, &to);
    SDL_RenderPresent(renderer);
    next += period;
    const Uint64 now = SDL_GetPerformanceCounter();
    SDL_Delay(next > now ? (Uint32)((next - now) * 1000 / SDL_GetPerformanceFrequency()) : 0);
  }
}
