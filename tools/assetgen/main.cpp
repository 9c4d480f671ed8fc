// Makes every asset of the game from scratch, deterministically:
//   volukira_assetgen <repository root>
// writes file/*.bmp, file/*.jpg, file/*.wav, file/*.mp3, the icon built into the program
// (src/platform/sdl/icon_103.inc), the desktop icons (data/icons/NxN.png), the pictures of the
// Windows installer's pages (data/installer/*.bmp) and build/assets-sheet.png for review.
#include <cstdio>
#include <string>

#include "audio/audio.h"
#include "pictures/pictures.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <repository root>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  const bool ok = WritePictures(root) && WriteSounds(root) && WriteMusic(root);
  return ok ? 0 : 1;
}
