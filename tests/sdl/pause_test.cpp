// Pausing: by P or Pause, or with the window in the background, the game stands still inside
// its pump, the sound waits where it was, and the window shows the last frame dimmed with
// "PAUSE" over it while the back buffer stays as the game drew it.
#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <functional>
#include <string>

#include "backend_test.h"
#include "platform/sdl/backend_state.h"

namespace backend_test {
namespace {

// What a test does while the game stands still; it must resume (or close) the game.
std::function<void()> while_paused;
int pauses = 0;

void OnPause() {
  ++pauses;
  if (while_paused) while_paused();
}

class PauseTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    pauses = 0;
    while_paused = nullptr;
    sdl_backend::WatchPause(OnPause);
  }
  void TearDown() override {
    sdl_backend::WatchPause(nullptr);
    while_paused = nullptr;
    BackendTest::TearDown();
  }

  // A frame with a bright stripe on grey, and music playing.
  void ShowAFrameWithMusic() {
    tune_ = SaveWav("tune.wav", 3.0);
    PlayMusicFile(tune_.c_str(), 3);
    DrawRectangle(0, 600, 640, 640, MakeColor(255, 255, 0), 1);
    PresentFrame();
  }

 private:
  std::string tune_;
};

std::uint32_t Channel(std::uint32_t colour, int shift) { return (colour >> shift) & 0xFF; }

TEST_F(PauseTest, PStandsTheGameStillDimmedWithPauseAndTheMusicWaitingUntilPAgain) {
  ShowAFrameWithMusic();
  const Pixels back_buffer;
  const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
  ASSERT_EQ(Mix_PlayingMusic(), 1);
  bool returned = false;
  sdl_backend::WindowPicture paused;
  bool music_paused = false;
  bool back_buffer_untouched = false;
  while_paused = [&] {
    EXPECT_FALSE(returned) << "the pump has not returned: no frame runs";
    paused = sdl_backend::ReadWindow();
    music_paused = Mix_PausedMusic() == 1;
    back_buffer_untouched = Pixels() == back_buffer;
    TapKey(SDL_SCANCODE_P);  // the same key resumes
  };
  TapKey(SDL_SCANCODE_P);
  EXPECT_EQ(PumpMessages(), 0);
  returned = true;
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(music_paused);
  EXPECT_TRUE(back_buffer_untouched);
  EXPECT_EQ(Mix_PausedMusic(), 0) << "the music goes on after the pause";
  EXPECT_EQ(Mix_PlayingMusic(), 1);

  // Dimmed: below the panel every pixel is darker than shown, in the same hue; the yellow stripe
  // stays yellow. Across the top, a panel with "PAUSE" in white over a dark outline.
  ASSERT_EQ(paused.width, shown.width);
  for (int y : {paused.height / 2, paused.height * 3 / 4, 620}) {
    for (int x : {5, 320, 630}) {
      const std::uint32_t was = shown.At(x, y);
      const std::uint32_t now = paused.At(x, y);
      SCOPED_TRACE(std::to_string(x) + ", " + std::to_string(y));
      for (int shift : {0, 8, 16}) {
        EXPECT_LE(Channel(now, shift), Channel(was, shift) / 2);
        EXPECT_GE(Channel(now, shift), Channel(was, shift) * 3 / 10);
      }
    }
  }
  // Below it, the keys that work while paused, one to a line; nothing white below the panel,
  // where the angel and the score panels are.
  const int panel_bottom = paused.height * 45 / 100;
  int white_of_pause = 0;
  int white_of_the_keys = 0;
  int white_elsewhere = 0;
  for (int y = 0; y < paused.height; ++y) {
    for (int x = 0; x < paused.width; ++x) {
      if (paused.At(x, y) != kWhite) continue;
      const bool title = y < paused.height / 8;
      const bool keys = y >= paused.height / 8 && y < panel_bottom;
      white_of_pause += title;
      white_of_the_keys += keys;
      white_elsewhere += !title && !keys;
    }
  }
  EXPECT_GT(white_of_pause, 600) << "the letters of PAUSE";
  EXPECT_GT(white_of_the_keys, 300) << "the lines of the keys";
  EXPECT_EQ(white_elsewhere, 0);
  // Resumed, the window shows the frame as it was.
  EXPECT_TRUE(sdl_backend::ReadWindow().pixels == shown.pixels);
}

TEST_F(PauseTest, ThePauseKeyPausesAsPDoes) {
  ShowAFrameWithMusic();
  bool music_paused = false;
  while_paused = [&] {
    music_paused = Mix_PausedMusic() == 1;
    TapKey(SDL_SCANCODE_PAUSE);
  };
  TapKey(SDL_SCANCODE_PAUSE);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(music_paused);
}

// The sounds stop where they are, as the music does.
TEST_F(PauseTest, TheSoundsWaitToo) {
  const std::string tone = SaveWav("tone.wav", 3.0);
  const int sound = LoadSoundFile(tone.c_str(), 2, -1);
  PlaySoundHandle(sound, 1, 1);
  bool sound_paused = false;
  while_paused = [&] {
    sound_paused = Mix_Paused(0) == 1;
    TapKey(SDL_SCANCODE_P);
  };
  TapKey(SDL_SCANCODE_P);
  PumpMessages();
  EXPECT_TRUE(sound_paused);
  EXPECT_EQ(Mix_Paused(0), 0);
  EXPECT_EQ(Mix_Playing(0), 1);
}

TEST_F(PauseTest, PTwiceBeforeThePumpIsNoPause) {
  TapKey(SDL_SCANCODE_P);
  TapKey(SDL_SCANCODE_P);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 0);
}

// Pressed during a wait, P pauses at the game's next pump, where it can stand still.
TEST_F(PauseTest, PDuringAWaitPausesAtTheNextPump) {
  while_paused = [] { TapKey(SDL_SCANCODE_P); };
  TapKey(SDL_SCANCODE_P);
  WaitMilliseconds(10);
  EXPECT_EQ(pauses, 0);
  PumpMessages();
  EXPECT_EQ(pauses, 1);
}

// "SOUND OFF" (M while paused) shows below the pause picture's panel: PAUSE and the lines of the
// keys stay as they were, the notice whole below them.
TEST_F(PauseTest, SoundOffWhilePausedShowsBelowThePanel) {
  ShowAFrameWithMusic();
  sdl_backend::WindowPicture paused;
  sdl_backend::WindowPicture muted;
  while_paused = [&] {
    paused = sdl_backend::ReadWindow();
    sdl_backend::ShowVolume(0, true);  // as M shows it
    muted = sdl_backend::ReadWindow();
    TapKey(SDL_SCANCODE_P);
  };
  TapKey(SDL_SCANCODE_P);
  EXPECT_EQ(PumpMessages(), 0);
  ASSERT_EQ(pauses, 1);
  ASSERT_EQ(muted.pixels.size(), paused.pixels.size());
  // The panel's last row with the white of its letters.
  int last_white = -1;
  for (int y = 0; y < paused.height; ++y) {
    for (int x = 0; x < paused.width; ++x) {
      if (paused.At(x, y) == kWhite) last_white = y;
    }
  }
  ASSERT_GT(last_white, paused.height / 8) << "PAUSE and the keys' lines";
  int changed_over_the_panel = 0;
  int white_of_the_notice = 0;
  for (int y = 0; y < paused.height; ++y) {
    for (int x = 0; x < paused.width; ++x) {
      if (y <= last_white) changed_over_the_panel += muted.At(x, y) != paused.At(x, y);
      if (y > last_white) white_of_the_notice += muted.At(x, y) == kWhite;
    }
  }
  EXPECT_EQ(changed_over_the_panel, 0) << "the notice hides nothing of PAUSE or the keys";
  EXPECT_GT(white_of_the_notice, 100) << "SOUND OFF, below the panel";
}

// Keys held through the pause count after it; keys tapped during it count for nothing.
TEST_F(PauseTest, KeysTappedWhilePausedAreForgottenKeysHeldCount) {
  while_paused = [] {
    TapKey(SDL_SCANCODE_RETURN);
    PushKey(SDL_SCANCODE_LEFT, true);
    TapKey(SDL_SCANCODE_P);
  };
  TapKey(SDL_SCANCODE_P);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeyReturn), 0);
  EXPECT_EQ(IsKeyDown(kKeyLeft), 1);
}

// A key tapped as the window gets the focus back, in the same batch of messages (a busy machine
// hands them over together), counts: the title goes on; one tapped in the background does not.
TEST_F(PauseTest, AKeyTappedAsTheFocusReturnsCounts) {
  while_paused = [] {
    TapKey(SDL_SCANCODE_SPACE);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    TapKey(SDL_SCANCODE_RETURN);
  };
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(IsKeyDown(kKeyReturn), 1) << "the press after the focus came back";
  EXPECT_EQ(IsKeyDown(kKeySpace), 0) << "the press made in the background";
}

// Closing the window or Ctrl+Q ends a pause, and the game.
TEST_F(PauseTest, CtrlQWhilePausedEndsTheGame) {
  while_paused = [] { PushKey(SDL_SCANCODE_Q, true, KMOD_LCTRL); };
  TapKey(SDL_SCANCODE_P);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(pauses, 1);
}

// In the background the game pauses in the same way, until the focus returns; paused by the
// player, it stays paused when the focus returns.
TEST_F(PauseTest, InTheBackgroundTheGamePausesTheSameWay) {
  ShowAFrameWithMusic();
  bool music_paused = false;
  sdl_backend::WindowPicture paused;
  while_paused = [&] {
    music_paused = Mix_PausedMusic() == 1;
    paused = sdl_backend::ReadWindow();
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  };
  const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_TRUE(music_paused);
  EXPECT_LT(Channel(paused.At(320, 620), 16), Channel(shown.At(320, 620), 16) / 2) << "dimmed";

  int focus_events = 0;
  while_paused = [&] {
    if (focus_events++ == 0) {
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
      PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
      PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    }
  };
  TapKey(SDL_SCANCODE_P);
  EXPECT_EQ(PumpMessages(), -1) << "still paused after the focus came back, until closed";
  EXPECT_EQ(pauses, 2);
}

// Resized while paused, the window shows the pause picture at its new size.
TEST_F(PauseTest, AResizeWhilePausedRedrawsThePausePicture) {
  ShowAFrameWithMusic();
  sdl_backend::WindowPicture resized;
  while_paused = [&] {
    SDL_SetWindowSize(sdl_backend::GameWindow(), 1280, 640);
    TapKey(SDL_SCANCODE_P);
  };
  sdl_backend::WatchPause(OnPause);
  TapKey(SDL_SCANCODE_P);
  // The resize is redrawn inside the pause; the watcher sees only its start, so look after it
  // through a second pause that reads the window first.
  PumpMessages();
  while_paused = [&] {
    resized = sdl_backend::ReadWindow();
    TapKey(SDL_SCANCODE_P);
  };
  TapKey(SDL_SCANCODE_P);
  PumpMessages();
  ASSERT_EQ(resized.width, 1280);
  EXPECT_EQ(resized.At(319, 620), kBlack);
  const std::uint32_t stripe = resized.At(640, 620);
  EXPECT_GT(Channel(stripe, 16), 0u);
  EXPECT_LT(Channel(stripe, 16), 0xFFu / 2) << "dimmed";
}

}  // namespace
}  // namespace backend_test
