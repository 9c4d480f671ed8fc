// What the platform adds around the game, read back from the window: the volume shown for a
// moment after M, - or =; the best run on the title and a new best over the ending, kept only
// for a run played live; a replay marked as such and waiting at its end; keys bound in the
// settings file driving the game.
#include "platform/common/comforts.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "backend_test.h"
#include "platform/common/best_run.h"
#include "platform/common/session.h"
#include "platform/sdl/backend_state.h"
#include "replay_test_support.h"

namespace backend_test {
namespace {

// How many pixels of the window differ from the frame shown, within a box of it.
int Changed(const sdl_backend::WindowPicture& now, const sdl_backend::WindowPicture& was, int left, int top, int right,
            int bottom) {
  int changed = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) changed += now.At(x, y) != was.At(x, y);
  }
  return changed;
}

// A grey frame shown, as the game shows its screens; the window as it then is.
sdl_backend::WindowPicture ShowGrey() {
  ClearDrawTarget();
  PresentFrame();
  return sdl_backend::ReadWindow();
}

class VolumeShownTest : public BackendTest {};

TEST_F(VolumeShownTest, TheVolumeShowsAfterItsKeysAndIsGoneASecondLater) {
  const sdl_backend::WindowPicture plain = ShowGrey();
  ASSERT_EQ(plain.width, 640);
  for (const SDL_Scancode key : {SDL_SCANCODE_MINUS, SDL_SCANCODE_M, SDL_SCANCODE_EQUALS}) {
    SCOPED_TRACE(SDL_GetScancodeName(key));
    TapKey(key);
    PumpMessages();  // on a screen: no frame is presented, the window shows it all the same
    const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
    EXPECT_GT(Changed(shown, plain, 160, 0, 480, 60), 100) << "at the top of the field";
    EXPECT_EQ(Changed(shown, plain, 0, 80, 640, 640), 0) << "and nowhere else";
    SDL_Delay(1100);
    PumpMessages();
    EXPECT_TRUE(sdl_backend::ReadWindow().pixels == plain.pixels) << "gone a second later";
  }
}

TEST_F(VolumeShownTest, TheBarShowsHowLoud) {
  const sdl_backend::WindowPicture plain = ShowGrey();
  std::vector<int> lit;
  for (int step = 0; step < 3; ++step) {
    TapKey(SDL_SCANCODE_MINUS);
    PumpMessages();
    lit.push_back(sdl_backend::ReadWindow().pixels == plain.pixels ? -1 : 0);
    const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
    int white = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 160; x < 480; ++x) white += shown.At(x, y) == kWhite;
    }
    lit.back() = white;
  }
  EXPECT_GT(lit[0], lit[1]) << "90 % lights more than 80 %";
  EXPECT_GT(lit[1], lit[2]);
  EXPECT_GT(lit[2], 0);
}

// The player's settings and best run in the test's own folders, as files.
class FilesTest : public BackendTest {
 protected:
  void Write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(PathOf(name)).parent_path());
    std::ofstream(PathOf(name)) << text;
  }
};

// The title, shown as the game shows it: its music, then its frame.
class BestOnTheTitleTest : public FilesTest {
 protected:
  void BeforeArguments() override {
    Write("data/volukira/best.toml", "souls = 42\ndate = 2026-12-01\n");
    platform::WatchGame(watch_);
  }
  void TearDown() override {
    FilesTest::TearDown();
    platform::WatchGame({});
  }
  std::int32_t frame_count_ = 0;
  std::int32_t soul_count_ = 0;
  platform::GameWatch watch_{&frame_count_, &soul_count_, {}, 10, "file/title.mp3"};
};

TEST_F(BestOnTheTitleTest, TheBestRunShowsOnTheTitleOnlyInTheTopRightCorner) {
  const sdl_backend::WindowPicture plain = ShowGrey();
  PlayMusicFile("file/title.mp3", 1);
  PresentFrame();  // the title's picture, drawn before its music: no clear after it
  const sdl_backend::WindowPicture title = sdl_backend::ReadWindow();
  EXPECT_GT(Changed(title, plain, 480, 0, 640, 50), 50) << "BEST 42 in the corner";
  EXPECT_EQ(Changed(title, plain, 0, 50, 640, 640), 0);
  EXPECT_EQ(Changed(title, plain, 300, 0, 400, 50), 0);
  EXPECT_GT(Changed(title, plain, 0, 0, 300, 50), 50) << "how to open the options, in the other corner";
  PlayMusicFile("file/bgm.mp3", 3);
  EXPECT_TRUE(ShowGrey().pixels == plain.pixels) << "not in play";
}

TEST_F(BestOnTheTitleTest, ABetterRunIsKeptAndShownAsANewBestUntilTheTitle) {
  const sdl_backend::WindowPicture plain = ShowGrey();
  soul_count_ = 43;
  for (frame_count_ = 1; frame_count_ <= 11; ++frame_count_) PresentFrame();  // the run's last frame passed
  EXPECT_TRUE(platform::CurrentComforts().new_best);
  const sdl_backend::WindowPicture ending = ShowGrey();
  EXPECT_GT(Changed(ending, plain, 400, 0, 640, 50), 50) << "NEW BEST 43";
  std::vector<std::string> problems;
  std::ifstream in(PathOf("data/volukira/best.toml"));
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(platform::ParseBestRun(text, "best", problems).souls, 43);
  EXPECT_EQ(platform::ParseBestRun(text, "best", problems).date, platform::Today());
  PlayMusicFile("file/title.mp3", 1);
  EXPECT_FALSE(platform::CurrentComforts().new_best);
  EXPECT_EQ(platform::CurrentComforts().best, 43);
}

TEST_F(BestOnTheTitleTest, AWorseRunLeavesTheBest) {
  soul_count_ = 41;
  for (frame_count_ = 1; frame_count_ <= 12; ++frame_count_) PresentFrame();
  EXPECT_FALSE(platform::CurrentComforts().new_best);
  EXPECT_EQ(platform::KeptBestRun().souls, 42);
}

// A replay watched: marked in the top-left corner; a run ending in it is never a best.
class WatchedReplayTest : public BestOnTheTitleTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--replay", replay_}; }
  void BeforeArguments() override {
    BestOnTheTitleTest::BeforeArguments();
    replay_test::Save(replay_, platform::EncodeReplay(replay_test::SmallReplay()));
  }
  void TearDown() override {
    BestOnTheTitleTest::TearDown();
    std::filesystem::remove(replay_);
  }
  std::string replay_ = (std::filesystem::temp_directory_path() / ("replay " + TitleOfThisProcess())).string();
};

TEST_F(WatchedReplayTest, TheWindowSaysReplayAndARunEndingInItIsNoBest) {
  EXPECT_TRUE(platform::CurrentComforts().watching);
  sdl_backend::WindowPicture plain;
  {
    // The same frame without the marker: the back buffer as read back, scaled 1:1.
    ClearDrawTarget();
    PresentFrame();
    plain.width = 640;
    plain.height = 640;
    plain.pixels = sdl_backend::ReadBackBuffer();
  }
  const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
  EXPECT_GT(Changed(shown, plain, 0, 0, 320, 50), 50) << "the marker";
  EXPECT_EQ(Changed(shown, plain, 0, 50, 640, 640), 0);
  // Tab held: the marker says the replay goes four times as fast.
  PushKey(SDL_SCANCODE_TAB, true);
  PumpMessages();
  PresentFrame();
  const sdl_backend::WindowPicture fast = sdl_backend::ReadWindow();
  EXPECT_GT(Changed(fast, shown, 0, 0, 320, 50), 20) << "the marker changes while Tab is held";
  PushKey(SDL_SCANCODE_TAB, false);
  PumpMessages();
  PresentFrame();
  EXPECT_TRUE(sdl_backend::ReadWindow().pixels == shown.pixels);
  soul_count_ = 99;
  for (frame_count_ = 1; frame_count_ <= 11; ++frame_count_) PresentFrame();
  EXPECT_FALSE(platform::CurrentComforts().new_best);
  EXPECT_EQ(platform::KeptBestRun().souls, 42);
}

// Keys bound in the settings file drive the game's actions; a name that is no key is said, and
// an action left without keys keeps its own.
class BoundKeysTest : public FilesTest {
 protected:
  void BeforeArguments() override {
    Write("config/volukira/settings.toml",
          "[keys]\njump = [\"J\", \"Nonsense\"]\ngo_on = [\"K\"]\nback = [\"Nothing\"]\n");
  }
};

TEST_F(BoundKeysTest, ABoundKeyDrivesItsActionAndTheKeysItReplacedDoNot) {
  const struct {
    SDL_Scancode key;
    int reads_as;  // the game's key it holds down; 0: none
  } cases[] = {
      {SDL_SCANCODE_J, kKeySpace},       {SDL_SCANCODE_SPACE, 0},       {SDL_SCANCODE_K, kKeyReturn},
      {SDL_SCANCODE_RETURN, 0},          {SDL_SCANCODE_LEFT, kKeyLeft},  // not bound in the file: the default
      {SDL_SCANCODE_ESCAPE, kKeyEscape},                                 // its only name was no key: the default
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    PushKey(c.key, true);
    PumpMessages();
    for (const int code : {kKeyEscape, kKeyReturn, kKeySpace, kKeyLeft, kKeyRight}) {
      EXPECT_EQ(IsKeyDown(code), code == c.reads_as ? 1 : 0) << code;
    }
    PushKey(c.key, false);
    PumpMessages();
  }
}

// The player's own keys are one list: each of them alone is refused as a binding, said with the
// file and line, and works as the player's key still; a key bound twice stays with its first
// action; a list longer than an action takes is said and cut.
class RefusedKeysTest : public FilesTest {
 protected:
  void BeforeArguments() override {
    std::string go_on;
    for (const char letter : std::string("ABCDEFGHIJKLNQRTUVWX")) {  // twenty letters, M, O, P and S aside
      go_on += std::string(go_on.empty() ? "" : ", ") + '"' + letter + '"';
    }
    Write("config/volukira/settings.toml",
          "[keys]\n"
          "jump = [\"P\", \"Pause\", \"M\", \"-\", \"=\", \"+\", \"Keypad -\", \"Keypad +\", \"Tab\", \"F11\", \"O\", "
          "\"S\", "
          "\"1\"]\n"
          "go_on = [\"1\", " +
              go_on + "]\n");
  }
  void SetUp() override {
    testing::internal::CaptureStderr();
    FilesTest::SetUp();
    said_ = testing::internal::GetCapturedStderr();
  }
  std::string said_;
};

TEST_F(RefusedKeysTest, ThePlayersOwnKeysAreRefusedAKeyBoundTwiceAndAListTooLongAreSaid) {
  const std::string file = PathOf("config/volukira/settings.toml");
  for (const char* name : {"P", "Pause", "M", "-", "=", "+", "Keypad -", "Keypad +", "Tab", "F11", "O", "S"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(said_.find(file + ":2: keys.jump: \"" + name + "\" is kept for the window, the sound and the board"),
              std::string::npos)
        << said_;
  }
  EXPECT_NE(said_.find(file + ":3: keys.go_on: \"1\" is bound already, to keys.jump"), std::string::npos) << said_;
  EXPECT_NE(said_.find(file + ":3: keys.go_on: more than 16 keys; \"U\" and the rest are left out"), std::string::npos)
      << said_;
  const struct {
    SDL_Scancode key;
    int reads_as;
  } cases[] = {
      {SDL_SCANCODE_1, kKeySpace},  {SDL_SCANCODE_SPACE, 0}, {SDL_SCANCODE_MINUS, 0},
      {SDL_SCANCODE_M, 0},          {SDL_SCANCODE_TAB, 0},   {SDL_SCANCODE_A, kKeyReturn},
      {SDL_SCANCODE_T, kKeyReturn}, {SDL_SCANCODE_U, 0},     {SDL_SCANCODE_S, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    PushKey(c.key, true);
    PumpMessages();
    for (const int code : {kKeyEscape, kKeyReturn, kKeySpace, kKeyLeft, kKeyRight}) {
      EXPECT_EQ(IsKeyDown(code), code == c.reads_as ? 1 : 0) << code;
    }
    PushKey(c.key, false);
    PumpMessages();
  }
}

// Which keys are the player's alone, from the one list that also says what they do.
TEST(PlayersKeysTest, EachKeyThatWorksTheWindowOrTheSoundAloneIsThePlayersOwn) {
  const struct {
    SDL_Keycode key;
    bool own;
  } cases[] = {
      {SDLK_p, true},      {SDLK_PAUSE, true},   {SDLK_m, true},       {SDLK_MINUS, true},   {SDLK_KP_MINUS, true},
      {SDLK_EQUALS, true}, {SDLK_PLUS, true},    {SDLK_KP_PLUS, true}, {SDLK_TAB, true},     {SDLK_F11, true},
      {SDLK_o, true},      {SDLK_s, true},       {SDLK_q, false},      {SDLK_RETURN, false}, {SDLK_KP_ENTER, false},
      {SDLK_SPACE, false}, {SDLK_ESCAPE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetKeyName(c.key));
    EXPECT_EQ(sdl_backend::IsPlayersOwn(c.key), c.own);
  }
}

class DefaultKeysTest : public BackendTest {};

// Besides the arrows, Space and Return: Z, X and Up jump, keypad Enter goes on, keypad 4 and 6
// move; labelled keys, the same on QWERTY and AZERTY keyboards.
TEST_F(DefaultKeysTest, TheDefaultKeysBesideTheArrowsSpaceAndReturn) {
  const struct {
    SDL_Scancode key;
    int reads_as;
  } cases[] = {{SDL_SCANCODE_Z, kKeySpace},         {SDL_SCANCODE_X, kKeySpace},      {SDL_SCANCODE_UP, kKeySpace},
               {SDL_SCANCODE_KP_ENTER, kKeyReturn}, {SDL_SCANCODE_KP_4, kKeyLeft},    {SDL_SCANCODE_KP_6, kKeyRight},
               {SDL_SCANCODE_SPACE, kKeySpace},     {SDL_SCANCODE_RETURN, kKeyReturn}};
  for (const auto& c : cases) {
    SCOPED_TRACE(SDL_GetScancodeName(c.key));
    TapKey(c.key);
    PumpMessages();
    EXPECT_EQ(IsKeyDown(c.reads_as), 1);
    PumpMessages();
    EXPECT_EQ(IsKeyDown(c.reads_as), 0);
  }
}

}  // namespace
}  // namespace backend_test
