#include "presentation/draw_frame.h"

#include "platform/platform.h"
#include "presentation/draw_actors.h"
#include "state/game_state.h"

namespace {
// The sky climbs this many pixels a frame, so that its top edge reaches the top of the field
// in the last frame of a run.
constexpr int kBackdropClimb = 2;
// The counter gives way to the closing text after this frame.
constexpr int kLastCounterFrame = 6600;
}  // namespace

void DrawFrame() {
  DrawBackdrop();
  DrawAngel();
  DrawClouds();
  DrawEnemies();
  DrawSouls();
  DrawLostSouls();
  DrawRespawnCloud();
  DrawHud();
}

void DrawBackdrop() {
  // The sky climbs 2 px a frame: its bottom rows at the start of a run, its top rows at the end.
  SetClipRect(0, 0, kFieldSize, kFieldSize);
  DrawImage(0, kBackdropClimb * (game.frame_count - kLastFrameOfRun), game.backdrop_image, kOpaque);
  // Kept: the same clip rectangle once more. It changes nothing that shows, but it is one of
  // the calls of every frame, and those stay exactly as they are.
  SetClipRect(0, 0, kFieldSize, kFieldSize);
}

void DrawHud() {
  DrawImage(0, 580, game.plate1_image, kTransparent);
  DrawImage(480, 580, game.plate2_image, kTransparent);
  SetTextStyle(kTextStyleOutline | kTextStyleSmooth);
  SetTextSize(22);
  DrawTextFormatted(85, 610, game.hud_blue, "%d", game.soul_count);
  if (game.frame_count <= kLastCounterFrame) {
    DrawTextFormatted(545, 610, game.hud_red, "%d", game.frame_count / 10);
  } else {
    SetTextSize(16);
    // Kept: the closing text goes through the formatting call with no values. It holds no
    // placeholder, so it is drawn as written; the call stays the one the frame has always made.
    DrawTextFormatted(525, 610, game.hud_red, "あと少し！");
  }
}
