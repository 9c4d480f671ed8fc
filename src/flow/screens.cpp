#include "flow/screens.h"

#include "platform/platform.h"
#include "state/game_state.h"
#include "world/run.h"

namespace {
// Kept: the screens make each colour with MakeColor where they use it, again at every use,
// instead of once at start-up like the HUD's two colours. Each MakeColor is a call of the
// platform, and the calls of a screen stay as they are.
std::uint32_t White() { return MakeColor(255, 255, 255); }
std::uint32_t LightRed() { return MakeColor(255, 50, 50); }
std::uint32_t Red() { return MakeColor(255, 0, 0); }

void DrawPushReturn() { DrawTextFormatted(220, 480, LightRed(), "PLEASE PUSH RETURN KEY"); }

void ClearToWhite() {
  ClearDrawTarget();
  DrawRectangle(0, 0, kFieldSize, kFieldSize, White(), kFilled);
}

std::int32_t EndingPicture(int souls) {
  if (souls < 20) return game.ending_images[3];
  if (souls < 45) return game.ending_images[2];
  if (souls < 80) return game.ending_images[1];
  return game.ending_images[0];
}
}  // namespace

void TitleScreen() {
  DrawImage(0, 0, game.title_image, kTransparent);
  PlayMusicFile(kTitleMusic, kPlayModeOnce);
  DrawPushReturn();
  PresentFrame();
  if (PumpMessages() != 0) return;
  // Escape leaves the title just as Return does; it never quits.
  for (;;) {
    if (IsKeyDown(kKeyReturn) == 1) return;
    if (IsKeyDown(kKeyEscape) == 1) return;
    WaitMilliseconds(1);
    if (PumpMessages() != 0) return;
  }
}

void InstructionsScreen() {
  ClearToWhite();
  const std::uint32_t black = MakeColor(0, 0, 0);
  DrawTextAt(240, 200, "操作説明", black, 0);
  DrawTextAt(240, 230, "方向キー　←→で移動", black, 0);
  DrawTextAt(240, 260, "SPACEキーでジャンプ", black, 0);
  DrawTextAt(240, 290, "押しっぱなしで滑空", black, 0);
  DrawPushReturn();
  PresentFrame();
  // Return is not looked at during the first half second.
  WaitMilliseconds(500);
  if (PumpMessages() != 0) return;
  // Kept: unlike the other screens, this loop polls with no wait between its calls.
  for (;;) {
    if (IsKeyDown(kKeyReturn) == 1) return;
    if (PumpMessages() != 0) return;
  }
}

void EndingScreen() {
  ClearToWhite();
  PresentFrame();
  WaitMilliseconds(1000);

  ClearDrawTarget();
  const std::int32_t picture = EndingPicture(game.soul_count);
  PlayMusicFile(kEndingMusic, kPlayModeOnce);
  DrawImage(0, 0, picture, kTransparent);
  PresentFrame();
  WaitMilliseconds(1000);

  // The result goes over the picture already on the back buffer. The count is drawn in pure
  // green, the colour key: the key applies to loaded images only, so the digits show.
  DrawTextAt(240, 350, "あなたは", Red(), 0);
  DrawTextFormatted(280, 380, MakeColor(0, 255, 0), "%d", game.soul_count);
  // Kept: this text ends with a line break. It leaves no mark (the platform draws none for
  // it), and the text is handed over exactly as written.
  DrawTextAt(200, 410, "の魂を天国へ導きました\n", Red(), 0);
  DrawTextAt(200, 440, "RETURNキーでもう一度", Red(), 0);
  PresentFrame();
  if (PumpMessages() != 0) return;

  for (;;) {
    if (IsKeyDown(kKeyReturn) == 1) {
      TitleScreen();
      ResetRun();
      WaitMilliseconds(600);
      return;
    }
    WaitMilliseconds(1);
    if (PumpMessages() != 0) return;
  }
}

void ResetRun() {
  ResetRunState();
  PlayMusicFile(kMusicOfPlay, kPlayModeLoop);
}
