/* Preloaded (LD_PRELOAD) into the game: every SDL_RenderPresent takes SLOW_PRESENT_MS more
 * milliseconds (default 40), as on a machine whose drawing cannot keep up with 60 frames a
 * second. */
#define _GNU_SOURCE
#include <SDL.h>
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

void SDL_RenderPresent(SDL_Renderer* renderer) {
  static void (*real)(SDL_Renderer*);
  static long milliseconds = -1;
  if (!real) {
    void* found = dlsym(RTLD_NEXT, "SDL_RenderPresent");
    memcpy(&real, &found, sizeof real);
  }
  if (milliseconds < 0) {
    const char* asked = getenv("SLOW_PRESENT_MS");
    milliseconds = asked ? atol(asked) : 40;
  }
  real(renderer);
  const struct timespec wait = {milliseconds / 1000, milliseconds % 1000 * 1000000L};
  nanosleep(&wait, NULL);
}
