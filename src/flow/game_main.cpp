/*
 * Brings the game up, shows its opening screens and then repeats one frame until the window
 * closes. The functions share the global `game`: start-up fills in its handles, colours and run
 * state, and `RunFrame` works on them and counts the frames. `StartGame` must have returned 0
 * before `RunFrame` is called. Once a run's frames are used up, the ending screen takes over
 * inside `RunFrame`.
 */
#include "flow/game_main.h"

#include "flow/screens.h"
#include "platform/platform.h"
#include "presentation/draw_frame.h"
#include "state/game_state.h"
#include "world/angel.h"
#include "world/clouds.h"
#include "world/enemies.h"
#include "world/lost_souls.h"
#include "world/run.h"
#include "world/souls.h"

namespace {
// A sheet of square tiles in one row.
void LoadSheet(const char* path, int tiles, int size, std::int32_t* handles) {
  // The tile count goes in twice, as the total and as the tiles per row; `handles` needs room for
  // that many.
  LoadImageTiles(path, tiles, tiles, 1, size, size, handles, 0);
}

// Every picture, then every sound. A file that fails to load leaves a handle that draws or
// plays nothing, and the game runs on.
void LoadAssets() {
  game.title_image = LoadImageFile("file/title.jpg", 0);
  LoadSheet("file/angel3.bmp", 4, 64, game.angel_stand_tiles);
  LoadSheet("file/angel4.bmp", 4, 64, game.angel_jump_tiles);
  LoadSheet("file/angel5.bmp", 4, 64, game.angel_glide_tiles);
  LoadSheet("file/zako1.bmp", 9, 32, game.enemy1_tiles);
  LoadSheet("file/zako3.bmp", 6, 48, game.enemy3_tiles);
  LoadSheet("file/zako4.bmp", 4, 64, game.enemy2_tiles);
  LoadSheet("file/soul4.bmp", 5, 32, game.soul_tiles[0]);
  LoadSheet("file/soul5.bmp", 5, 32, game.soul_tiles[1]);
  LoadSheet("file/soul6.bmp", 5, 32, game.soul_tiles[2]);
  game.enemy4_image = LoadImageFile("file/death.bmp", 0);
  game.cloud_image = LoadImageFile("file/cl.bmp", 0);
  game.backdrop_image = LoadImageFile("file/bg4.jpg", 0);
  game.plate1_image = LoadImageFile("file/plate1.bmp", 0);
  game.plate2_image = LoadImageFile("file/plate2.bmp", 0);
  game.ending_images[0] = LoadImageFile("file/end1.bmp", 0);
  game.ending_images[1] = LoadImageFile("file/end2.bmp", 0);
  game.ending_images[2] = LoadImageFile("file/end3.bmp", 0);
  game.ending_images[3] = LoadImageFile("file/end4.bmp", 0);

  game.jump_sound = LoadSoundFile("file/jump2.wav", 3, -1);
  game.get_sound = LoadSoundFile("file/get.wav", 3, -1);
  game.hit_sound = LoadSoundFile("file/hit.wav", 3, -1);
  game.miss_sound = LoadSoundFile("file/miss.wav", 3, -1);
  game.spring_sound = LoadSoundFile("file/bane.wav", 3, -1);
  game.death_sound = LoadSoundFile("file/death.wav", 3, -1);
}
}  // namespace

void RunFrame() {
  ClearDrawTarget();
  UpdateAngel();
  SpawnCloud();
  MoveClouds();
  SpawnEnemies();
  MoveEnemies();
  SpawnSoul();
  MoveSouls();
  MoveLostSouls();
  // While the angel waits, the world still moves and is drawn, but neither souls nor enemies are
  // checked against it.
  if (!game.angel.waiting) {
    CollectSouls();
    CollideEnemies();
  }
  DrawFrame();
  PresentFrame();
  game.frame_count += 1;
  // The count has already gone up: with a limit of 10, the ending follows the eleventh frame. It
  // holds this call until Return is pressed or the window closes.
  if (game.frame_count > kLastFrameOfRun) EndingScreen();
}

int StartGame() {
  SetWindowIconResource(kWindowIconResource);
  ChangeWindowMode(kWindowed);
  SetWindowTitle("VOLUKIRA!");
  SetScreenMode(kFieldSize, kFieldSize, 32, 60);
  if (InitializeMedia() != 0) return -1;
  SelectDrawTarget(kBackBuffer);
  SetClearColor(128, 128, 128);
  SetColorKey(0, 255, 0);

  game.frame_count = 0;
  LoadAssets();
  game.hud_red = MakeColor(255, 0, 0);
  game.hud_blue = MakeColor(0, 0, 255);
  // Not `ResetRun`, which would also start the music of play before the title.
  ResetRunState();
  return 0;
}

int GameMain() {
  if (StartGame() != 0) return -1;
  TitleScreen();
  InstructionsScreen();
  // Started after the screens, since the title plays music of its own.
  PlayMusicFile(kMusicOfPlay, kPlayModeLoop);
  // The window's messages are handled between frames; play ends once it has been closed.
  while (PumpMessages() == 0) RunFrame();

  ShutdownMedia();
  return 0;
}
