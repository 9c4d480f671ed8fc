/* A small program built against the libraries of scripts/cross-libs.sh, to see that they link and work:
 * it starts SDL2, SDL2_image, SDL2_mixer and SDL2_ttf, reads a BMP picture from memory, opens the audio
 * device, and renders a glyph of the font given as its argument, if any. It prints one line ending in
 * "ok" and exits with 0 when all went well.
 * In the browser build run by node there is neither a canvas nor an audio context: there it starts only
 * SDL's events and leaves the audio device closed. */
#include <stdio.h>

#include "SDL.h"
#include "SDL_image.h"
#include "SDL_mixer.h"
#include "SDL_ttf.h"

static int fail(const char *what, const char *error) {
  fprintf(stderr, "cross-libs smoke: %s: %s\n", what, error);
  return 1;
}

int main(int argc, char *argv[]) {
#ifdef __EMSCRIPTEN__
  const Uint32 subsystems = SDL_INIT_EVENTS;
#else
  const Uint32 subsystems = SDL_INIT_VIDEO | SDL_INIT_AUDIO;
#endif
  if (SDL_Init(subsystems) != 0) return fail("SDL_Init", SDL_GetError());

  /* SDL2_image: a 3x2 BMP made by SDL, read back through SDL2_image. */
  if ((IMG_Init(IMG_INIT_JPG) & IMG_INIT_JPG) == 0) return fail("IMG_Init", IMG_GetError());
  SDL_Surface *made = SDL_CreateRGBSurfaceWithFormat(0, 3, 2, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!made) return fail("SDL_CreateRGBSurfaceWithFormat", SDL_GetError());
  char bmp[1024];
  SDL_RWops *out = SDL_RWFromMem(bmp, sizeof bmp);
  if (!out || SDL_SaveBMP_RW(made, out, 0) != 0) return fail("SDL_SaveBMP_RW", SDL_GetError());
  Sint64 size = SDL_RWtell(out);
  SDL_RWclose(out);
  SDL_FreeSurface(made);
  SDL_Surface *read = IMG_Load_RW(SDL_RWFromConstMem(bmp, (int)size), 1);
  if (!read) return fail("IMG_Load_RW", IMG_GetError());
  if (read->w != 3 || read->h != 2) return fail("IMG_Load_RW", "wrong size");
  SDL_FreeSurface(read);

  /* SDL2_mixer: MP3 support, and the audio device where there is one. */
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) return fail("Mix_Init", Mix_GetError());
  int frequency = 0;
#ifndef __EMSCRIPTEN__
  if (Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) return fail("Mix_OpenAudio", Mix_GetError());
  Uint16 format;
  int channels;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return fail("Mix_QuerySpec", Mix_GetError());
  Mix_CloseAudio();
#endif

  /* SDL2_ttf with FreeType: a glyph of the font given, if any. */
  if (TTF_Init() != 0) return fail("TTF_Init", TTF_GetError());
  int glyph_width = 0;
  if (argc > 1) {
    TTF_Font *font = TTF_OpenFont(argv[1], 24);
    if (!font) return fail("TTF_OpenFont", TTF_GetError());
    SDL_Surface *glyph = TTF_RenderGlyph32_Blended(font, 0x5929, (SDL_Color){255, 255, 255, 255});
    if (!glyph) return fail("TTF_RenderGlyph32_Blended", TTF_GetError());
    glyph_width = glyph->w;
    SDL_FreeSurface(glyph);
    TTF_CloseFont(font);
  }

  SDL_version sdl;
  SDL_GetVersion(&sdl);
  const SDL_version *image = IMG_Linked_Version(), *mixer = Mix_Linked_Version(), *ttf = TTF_Linked_Version();
  printf("cross-libs smoke: SDL %d.%d.%d, SDL_image %d.%d.%d, SDL_mixer %d.%d.%d, SDL_ttf %d.%d.%d, "
         "audio at %d Hz, glyph %d pixels wide: ok\n",
         sdl.major, sdl.minor, sdl.patch, image->major, image->minor, image->patch, mixer->major,
         mixer->minor, mixer->patch, ttf->major, ttf->minor, ttf->patch, frequency, glyph_width);
  TTF_Quit();
  Mix_Quit();
  IMG_Quit();
  SDL_Quit();
  return 0;
}
