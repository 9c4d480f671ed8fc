// Start-up, the frame loop, the length of a run and shutdown.
#include "flow/game_main.h"
#include "game_test.h"

namespace {

using Calls = std::vector<std::string>;

// How often a piece of music was started so far.
int MusicStarts(const char* path) { return fake::Get().music_starts[path]; }

class FlowTest : public GameTest {
 protected:
  // Return held throughout: every screen goes on as soon as it looks at the key.
  void HoldReturn() {
    platform().key_down = [](int key) { return key == kKeyReturn; };
  }
};

TEST_F(FlowTest, StartUpRunsItsStepsInOrderWithTheirArguments) {
  HoldReturn();
  platform().close_when = [] { return MusicStarts("file/bgm.mp3") > 0; };

  EXPECT_EQ(GameMain(), 0);

  const Calls expected = {
      "SetWindowIconResource(103)",
      "ChangeWindowMode(1)",
      "SetWindowTitle(\"VOLUKIRA!\")",
      "SetScreenMode(640, 640, 32, 60)",
      "InitializeMedia()",
      "SelectDrawTarget(-2)",
      "SetClearColor(128, 128, 128)",
      "SetColorKey(0, 255, 0)",
      "LoadImageFile(\"file/title.jpg\", 0)",
      "LoadImageTiles(\"file/angel3.bmp\", 4, 4, 1, 64, 64, 0)",
      "LoadImageTiles(\"file/angel4.bmp\", 4, 4, 1, 64, 64, 0)",
      "LoadImageTiles(\"file/angel5.bmp\", 4, 4, 1, 64, 64, 0)",
      "LoadImageTiles(\"file/zako1.bmp\", 9, 9, 1, 32, 32, 0)",
      "LoadImageTiles(\"file/zako3.bmp\", 6, 6, 1, 48, 48, 0)",
      "LoadImageTiles(\"file/zako4.bmp\", 4, 4, 1, 64, 64, 0)",
      "LoadImageTiles(\"file/soul4.bmp\", 5, 5, 1, 32, 32, 0)",
      "LoadImageTiles(\"file/soul5.bmp\", 5, 5, 1, 32, 32, 0)",
      "LoadImageTiles(\"file/soul6.bmp\", 5, 5, 1, 32, 32, 0)",
      "LoadImageFile(\"file/death.bmp\", 0)",
      "LoadImageFile(\"file/cl.bmp\", 0)",
      "LoadImageFile(\"file/bg4.jpg\", 0)",
      "LoadImageFile(\"file/plate1.bmp\", 0)",
      "LoadImageFile(\"file/plate2.bmp\", 0)",
      "LoadImageFile(\"file/end1.bmp\", 0)",
      "LoadImageFile(\"file/end2.bmp\", 0)",
      "LoadImageFile(\"file/end3.bmp\", 0)",
      "LoadImageFile(\"file/end4.bmp\", 0)",
      "LoadSoundFile(\"file/jump2.wav\", 3, -1)",
      "LoadSoundFile(\"file/get.wav\", 3, -1)",
      "LoadSoundFile(\"file/hit.wav\", 3, -1)",
      "LoadSoundFile(\"file/miss.wav\", 3, -1)",
      "LoadSoundFile(\"file/bane.wav\", 3, -1)",
      "LoadSoundFile(\"file/death.wav\", 3, -1)",
      "MakeColor(255, 0, 0)",
      "MakeColor(0, 0, 255)",
      // the title screen
      "DrawImage(0, 0, 1, 1)",
      "PlayMusicFile(\"file/title.mp3\", 1)",
      "MakeColor(255, 50, 50)",
      "DrawTextFormatted(220, 480, 16724530, \"PLEASE PUSH RETURN KEY\")",
      "PresentFrame()",
      "PumpMessages()",
      "IsKeyDown(28)",
      // the instructions
      "ClearDrawTarget()",
      "MakeColor(255, 255, 255)",
      "DrawRectangle(0, 0, 640, 640, 16777215, 1)",
      "MakeColor(0, 0, 0)",
      "DrawTextAt(240, 200, \"操作説明\", 0, 0)",
      "DrawTextAt(240, 230, \"方向キー　←→で移動\", 0, 0)",
      "DrawTextAt(240, 260, \"SPACEキーでジャンプ\", 0, 0)",
      "DrawTextAt(240, 290, \"押しっぱなしで滑空\", 0, 0)",
      "MakeColor(255, 50, 50)",
      "DrawTextFormatted(220, 480, 16724530, \"PLEASE PUSH RETURN KEY\")",
      "PresentFrame()",
      "WaitMilliseconds(500)",
      "PumpMessages()",
      "IsKeyDown(28)",
      // the music of play, then the window is found closed
      "PlayMusicFile(\"file/bgm.mp3\", 3)",
      "PumpMessages()",
      "ShutdownMedia()",
  };
  EXPECT_EQ(platform().calls, expected);
  // Tiles get one handle each, left to right.
  EXPECT_EQ(game.angel_stand_tiles[3], fake::ImageHandle("file/angel3.bmp", 3));
  EXPECT_EQ(game.soul_tiles[2][4], fake::ImageHandle("file/soul6.bmp", 4));
  EXPECT_EQ(game.enemy2_tiles[0], fake::ImageHandle("file/zako4.bmp"));
  EXPECT_EQ(game.ending_images[3], fake::ImageHandle("file/end4.bmp"));
  EXPECT_EQ(game.spring_sound, fake::SoundHandle("file/bane.wav"));
  EXPECT_EQ(game.hud_red, 0xff0000u);
  EXPECT_EQ(game.hud_blue, 0x0000ffu);
}

TEST_F(FlowTest, FailedStartEndsAtOnceWithMinusOne) {
  platform().initialize_result = -1;

  EXPECT_EQ(GameMain(), -1);

  const Calls expected = {"SetWindowIconResource(103)", "ChangeWindowMode(1)", "SetWindowTitle(\"VOLUKIRA!\")",
                          "SetScreenMode(640, 640, 32, 60)", "InitializeMedia()"};
  EXPECT_EQ(platform().calls, expected);
}

TEST_F(FlowTest, MissingAssetsLeaveFailedHandlesAndTheRunGoesOn) {
  HoldReturn();
  platform().failing_paths = {"file/cl.bmp", "file/angel3.bmp", "file/jump2.wav"};
  platform().close_when = [] { return MusicStarts("file/cleared.mp3") > 0; };

  EXPECT_EQ(GameMain(), 0);

  EXPECT_EQ(game.cloud_image, -1);
  EXPECT_EQ(game.angel_stand_tiles[0], -1);
  EXPECT_EQ(game.jump_sound, -1);
  EXPECT_NE(game.enemy4_image, -1);
  // The run was played to its end with the failed handles drawn like any other.
  EXPECT_EQ(fake::CountStartingWith("DrawImageRotated(320, 355, 1, 0, -1, 1, 0)"), 7181);
}

TEST_F(FlowTest, ARunIsExactly7181FramesWithTheBackdropClimbingTwoPixelsAFrame) {
  HoldReturn();
  platform().close_when = [] { return MusicStarts("file/cleared.mp3") > 0; };

  EXPECT_EQ(GameMain(), 0);

  const int backdrop = fake::ImageHandle("file/bg4.jpg");
  std::vector<std::string> expected;
  for (int frame = 0; frame <= 7180; ++frame) {
    expected.push_back("DrawImage(0, " + std::to_string(2 * frame - 14360) + ", " + std::to_string(backdrop) + ", 0)");
  }
  std::vector<std::string> drawn;
  for (const std::string& call : fake::CallsNamed({"DrawImage"})) {
    if (call.find(", " + std::to_string(backdrop) + ", 0)") != std::string::npos) drawn.push_back(call);
  }
  EXPECT_EQ(drawn, expected);
  // The ending came after the frame that ran with frame_count 7180.
  EXPECT_EQ(game.frame_count, 7181);
}

TEST_F(FlowTest, NothingSpawnsInTheFirstFrameOfARun) {
  HoldReturn();
  platform().close_when = [] { return game.frame_count == 1; };

  EXPECT_EQ(GameMain(), 0);

  EXPECT_EQ(fake::CountStartingWith("RandomUpTo"), 0);
  for (const Cloud& cloud : game.clouds) EXPECT_FALSE(cloud.active);
}

TEST_F(FlowTest, WindowClosedDuringPlayFinishesTheFrameThenShutsDown) {
  HoldReturn();
  platform().close_when = [] { return game.frame_count == 100; };

  EXPECT_EQ(GameMain(), 0);

  EXPECT_EQ(fake::CountStartingWith("SetClipRect"), 2 * 100);
  const Calls& calls = platform().calls;
  const Calls tail(calls.end() - 3, calls.end());
  EXPECT_EQ(tail, (Calls{"PresentFrame()", "PumpMessages()", "ShutdownMedia()"}));
}

TEST_F(FlowTest, WindowClosedOnAScreenEndsTheProgramAfterTheScreensRemainingSteps) {
  struct Case {
    const char* screen;
    std::function<bool()> close_when;
    Calls tail;  // the last calls of the program
  };
  const Case cases[] = {
      {"first title",
       [] { return true; },
       {"PresentFrame()", "WaitMilliseconds(500)", "PumpMessages()", "PlayMusicFile(\"file/bgm.mp3\", 3)",
        "PumpMessages()", "ShutdownMedia()"}},
      {"instructions",
       [] { return fake::CountStartingWith("WaitMilliseconds(500)") > 0; },
       {"PresentFrame()", "WaitMilliseconds(500)", "PumpMessages()", "PlayMusicFile(\"file/bgm.mp3\", 3)",
        "PumpMessages()", "ShutdownMedia()"}},
      // Closed in the first second of the ending: the picture and the texts still come.
      {"ending",
       [] { return MusicStarts("file/cleared.mp3") > 0; },
       {"WaitMilliseconds(1000)", "MakeColor(255, 0, 0)", "DrawTextAt(240, 350, \"あなたは\", 16711680, 0)",
        "MakeColor(0, 255, 0)", "DrawTextFormatted(280, 380, 65280, \"0\")", "MakeColor(255, 0, 0)",
        "DrawTextAt(200, 410, \"の魂を天国へ導きました\n\", 16711680, 0)", "MakeColor(255, 0, 0)",
        "DrawTextAt(200, 440, \"RETURNキーでもう一度\", 16711680, 0)", "PresentFrame()", "PumpMessages()",
        "PumpMessages()", "ShutdownMedia()"}},
      // Closed on the title after a run: the new run is still prepared, the pause still taken.
      {"second title",
       [] { return MusicStarts("file/title.mp3") == 2; },
       {"PresentFrame()", "PumpMessages()", "PlayMusicFile(\"file/bgm.mp3\", 3)", "WaitMilliseconds(600)",
        "PumpMessages()", "ShutdownMedia()"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.screen);
    SetUp();
    HoldReturn();
    platform().close_when = c.close_when;

    EXPECT_EQ(GameMain(), 0);

    const Calls& calls = platform().calls;
    ASSERT_GE(calls.size(), c.tail.size());
    EXPECT_EQ(Calls(calls.end() - static_cast<long>(c.tail.size()), calls.end()), c.tail);
  }
}

TEST_F(FlowTest, RunsFollowEachOtherWithMusicAndScreensInTheirOrder) {
  HoldReturn();
  platform().close_when = [] { return MusicStarts("file/cleared.mp3") == 2; };

  EXPECT_EQ(GameMain(), 0);

  const Calls music = {
      "PlayMusicFile(\"file/title.mp3\", 1)",   "PlayMusicFile(\"file/bgm.mp3\", 3)",
      "PlayMusicFile(\"file/cleared.mp3\", 1)", "PlayMusicFile(\"file/title.mp3\", 1)",
      "PlayMusicFile(\"file/bgm.mp3\", 3)",     "PlayMusicFile(\"file/cleared.mp3\", 1)",
  };
  EXPECT_EQ(fake::CallsNamed({"PlayMusicFile"}), music);
  // The instructions only come before the first run.
  EXPECT_EQ(fake::CountStartingWith("DrawTextAt(240, 200, \"操作説明\""), 1);
  // Two whole runs of frames.
  EXPECT_EQ(fake::CountStartingWith("SetClipRect"), 2 * 2 * 7181);
}

TEST_F(FlowTest, TextsAreDrawnPlainAtFirstAndOutlinedAfterARun) {
  HoldReturn();
  platform().close_when = [] { return MusicStarts("file/title.mp3") == 2; };

  EXPECT_EQ(GameMain(), 0);

  // The first title and the instructions come before any text setting: the default face.
  const int first_push = IndexOf("DrawTextFormatted(220, 480");
  EXPECT_EQ(LastBefore(first_push, "SetText"), "");
  // The last frame of play leaves style 3 and size 16 for the ending and the title after it.
  const int ending_text = IndexOf("DrawTextAt(240, 350");
  EXPECT_EQ(LastBefore(ending_text, "SetTextStyle"), "SetTextStyle(3)");
  EXPECT_EQ(LastBefore(ending_text, "SetTextSize"), "SetTextSize(16)");
  const int second_push = IndexOf("DrawTextFormatted(220, 480", ending_text);
  ASSERT_NE(second_push, -1);
  EXPECT_EQ(LastBefore(second_push, "SetTextSize"), "SetTextSize(16)");
}

TEST_F(FlowTest, AFrameRunsItsStepsInOrder) {
  // Frame 1199 spawns a kind-1 enemy and a soul; the angel is in play on nothing.
  game.frame_count = 1199;
  PlaceAngel(100.0f, 100.0f);
  platform().randoms = {300, 1, 200, 2};

  RunFrame();

  const Calls expected = {
      "ClearDrawTarget()",
      "IsKeyDown(203)",
      "IsKeyDown(205)",
      "IsKeyDown(57)",    // the angel's controls
      "RandomUpTo(600)",  // the enemy
      "RandomUpTo(1)",
      "RandomUpTo(400)",
      "RandomUpTo(2)",  // the soul
      "SetClipRect(0, 0, 640, 640)",
      "DrawImage(0, -11962, 0, 0)",  // the draw pass
      "SetClipRect(0, 0, 640, 640)",
  };
  const Calls& calls = platform().calls;
  ASSERT_GE(calls.size(), expected.size());
  EXPECT_EQ(Calls(calls.begin(), calls.begin() + static_cast<long>(expected.size())), expected);
  EXPECT_EQ(calls.back(), "PresentFrame()");
  EXPECT_EQ(game.frame_count, 1200);
}

TEST_F(FlowTest, SoulsAreCollectedBeforeEnemiesTouch) {
  // A soul and a reaper both on the angel: the saved soul is lost again to the reaper.
  PlaceAngel(300.0f, 300.0f);
  game.angel.gravity = 0.0f;
  game.souls[0] = Soul{true, 0, 300.0f, 300.0f, 0.0f, 0.0f, 16.0f};
  game.enemies[0] = Enemy{true, kReaper, 300.0f, 300.0f, 0.0f, 0.0f, 32.0f, 2};

  RunFrame();

  EXPECT_EQ(game.soul_count, 0);
  EXPECT_FALSE(game.souls[0].active);
  EXPECT_FALSE(game.enemies[0].active);
}

TEST_F(FlowTest, NothingIsCollectedOrTouchedWhileTheAngelWaits) {
  game.souls[0] = Soul{true, 0, 320.0f, 320.0f, 0.0f, 0.0f, 16.0f};
  game.enemies[0] = Enemy{true, kImp, 320.0f, 320.0f, 0.0f, 0.0f, 16.0f, 2};

  RunFrame();

  EXPECT_TRUE(game.souls[0].active);
  EXPECT_TRUE(game.enemies[0].active);
  EXPECT_EQ(game.soul_count, 0);
  EXPECT_EQ(game.angel.lock_timer, 0);
}

}  // namespace
