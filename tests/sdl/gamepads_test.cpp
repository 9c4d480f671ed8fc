// Gamepads, driven through SDL's virtual game controllers: each button and the stick read as
// the game's keys, on the screens and in play; a press shorter than a frame; pads plugged in
// and out; Start pausing play.
#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "backend_test.h"
#include "platform/common/session.h"
#include "virtual_pad.h"

namespace backend_test {
namespace {

constexpr int kGameKeys[] = {kKeyEscape, kKeyReturn, kKeySpace, kKeyLeft, kKeyRight};

// The game's keys down after a pump, as a string like "Space Return".
std::string KeysDown() {
  std::string down;
  for (int code : kGameKeys) {
    if (IsKeyDown(code) != 1) continue;
    if (!down.empty()) down += ' ';
    down += code == kKeyEscape   ? "Escape"
            : code == kKeyReturn ? "Return"
            : code == kKeySpace  ? "Space"
            : code == kKeyLeft   ? "Left"
                                 : "Right";
  }
  return down;
}

class GamepadTest : public BackendTest {
 protected:
  void SetUp() override {
    // SDL passes a pad's presses on only while one of the program's windows has the keyboard
    // focus, which a window of the dummy video driver never gets.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    // The platform tells play from the screens by the run's frame count, as the game keeps it.
    platform::WatchGame({&frame_count_, &soul_count_, {&blows_[0], &blows_[1], &blows_[2]}});
    BackendTest::SetUp();
    pad_ = std::make_unique<VirtualPad>();
    ASSERT_EQ(PumpMessages(), 0);  // the backend opens the pad it is told of
  }
  void TearDown() override {
    pad_.reset();
    BackendTest::TearDown();
    platform::WatchGame({});
  }
  // A frame of play: presented, and the run's count moves on.
  void PlayFrame() {
    PresentFrame();
    ++frame_count_;
  }
  // The pumps of play: a frame of play before each.
  void EnterPlay() {
    for (int i = 0; i < 2; ++i) {
      PlayFrame();
      ASSERT_EQ(PumpMessages(), 0);
    }
    PlayFrame();
  }
  std::unique_ptr<VirtualPad> pad_;
  std::int32_t frame_count_ = 0;
  std::int32_t soul_count_ = 0;
  std::int32_t blows_[3] = {-1, -1, -1};  // the game's fields holding the sounds of a blow
};

struct ButtonCase {
  const char* name;
  SDL_GameControllerButton button;
  const char* keys;  // the game's keys it holds down
};

void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.name; }
std::string NameOf(const ::testing::TestParamInfo<ButtonCase>& info) { return info.param.name; }

// On the screens A and Start also go on as Return does.
const ButtonCase kOnTheScreens[] = {
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {"A", SDL_CONTROLLER_BUTTON_A, "Return Space"},
    {"B", SDL_CONTROLLER_BUTTON_B, "Escape"},
    {"Start", SDL_CONTROLLER_BUTTON_START, "Return"},
    {"X", SDL_CONTROLLER_BUTTON_X, ""},
    {"Y", SDL_CONTROLLER_BUTTON_Y, ""},
    {"DpadUp", SDL_CONTROLLER_BUTTON_DPAD_UP, ""},
    {"DpadDown", SDL_CONTROLLER_BUTTON_DPAD_DOWN, ""},
    {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, ""},
};

// In play Start pauses (see below).
const ButtonCase kInPlay[] = {
    {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},
    {"DpadRight", SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "Right"},
    {"A", SDL_CONTROLLER_BUTTON_A, "Space"},
    {"B", SDL_CONTROLLER_BUTTON_B, "Escape"},
    {"X", SDL_CONTROLLER_BUTTON_X, ""},
    {"RightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, ""},
};

class ScreenButtonTest : public GamepadTest, public ::testing::WithParamInterface<ButtonCase> {};
class PlayButtonTest : public GamepadTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ScreenButtonTest, ReadsAsItsKeysWhileHeld) {
  const ButtonCase& c = GetParam();
  pad_->Set(c.button, true);
  EXPECT_EQ(KeysDown(), "") << "not before the pump";
  PumpMessages();
  EXPECT_EQ(KeysDown(), c.keys);
  PumpMessages();
  EXPECT_EQ(KeysDown(), c.keys) << "held";
  pad_->Set(c.button, false);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "") << "let go";
}

TEST_P(PlayButtonTest, ReadsAsItsKeysWhileHeld) {
  const ButtonCase& c = GetParam();
  EnterPlay();
  pad_->Set(c.button, true);
  PumpMessages();
  EXPECT_EQ(KeysDown(), c.keys);
  PlayFrame();
  PumpMessages();
  EXPECT_EQ(KeysDown(), c.keys) << "held";
  pad_->Set(c.button, false);
  PlayFrame();
  PumpMessages();
  EXPECT_EQ(KeysDown(), "") << "let go";
}

INSTANTIATE_TEST_SUITE_P(OnTheScreens, ScreenButtonTest, ::testing::ValuesIn(kOnTheScreens), NameOf);
INSTANTIATE_TEST_SUITE_P(InPlay, PlayButtonTest, ::testing::ValuesIn(kInPlay), NameOf);

// Back (Select) opens the options screen, on the screens and in play; the game stands still
// under it and never reads the button; B closes it.
std::function<void()> while_standing;
void OnStanding() {
  if (while_standing) while_standing();
}

TEST_F(GamepadTest, BackOpensTheOptionsAndBClosesThem) {
  for (const bool in_play : {false, true}) {
    SCOPED_TRACE(in_play ? "in play" : "on the screens");
    if (in_play) EnterPlay();
    bool open = false;
    while_standing = [&] {
      open = sdl_backend::OptionsShown();
      pad_->Set(SDL_CONTROLLER_BUTTON_BACK, false);
      pad_->Set(SDL_CONTROLLER_BUTTON_B, true);  // closes the screen
      pad_->Set(SDL_CONTROLLER_BUTTON_B, false);
      if (in_play) pad_->Set(SDL_CONTROLLER_BUTTON_START, true);  // and Start goes on from the pause
    };
    sdl_backend::WatchPause(OnStanding);
    pad_->Set(SDL_CONTROLLER_BUTTON_BACK, true);
    PumpMessages();
    sdl_backend::WatchPause(nullptr);
    while_standing = nullptr;
    pad_->Set(SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_TRUE(open);
    EXPECT_FALSE(sdl_backend::OptionsShown());
    EXPECT_EQ(KeysDown(), "") << "Back never reaches the game";
  }
}

// The left stick, beyond a dead zone of a quarter of its reach either way.
TEST_F(GamepadTest, TheLeftStickIsLeftAndRightBeyondItsDeadZone) {
  const struct {
    Sint16 x;
    const char* keys;
  } tilts[] = {{0, ""},          {-6000, ""},     {6000, ""},       {-12000, "Left"},
               {-32768, "Left"}, {9000, "Right"}, {32767, "Right"}, {100, ""}};
  for (const auto& tilt : tilts) {
    pad_->Tilt(tilt.x);
    PumpMessages();
    EXPECT_EQ(KeysDown(), tilt.keys) << tilt.x;
  }
}

// The d-pad and the stick together: letting go of one leaves the other's hold.
TEST_F(GamepadTest, DpadAndStickHoldLeftTogether) {
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pad_->Tilt(-20000);
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Left");
  pad_->Tilt(0);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "");
}

// A press that goes down and up between two pumps reads as down until the next one, as a
// tapped key does; a flick of the stick too.
TEST_F(GamepadTest, APressShorterThanAFrameIsNeverLost) {
  EnterPlay();
  pad_->Set(SDL_CONTROLLER_BUTTON_A, true);
  pad_->Set(SDL_CONTROLLER_BUTTON_A, false);
  pad_->Tilt(30000);
  pad_->Tilt(0);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Space Right");
  PlayFrame();
  PumpMessages();
  EXPECT_EQ(KeysDown(), "");
}

// Taken away while a button is held, the pad lets go of it.
TEST_F(GamepadTest, APadUnpluggedWhileHoldingLetsGo) {
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, true);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Right");
  pad_->Unplug();
  PumpMessages();
  EXPECT_EQ(KeysDown(), "");
  PumpMessages();
  EXPECT_EQ(KeysDown(), "");
}

// Any pad drives the game, those plugged in later too; and unplugging one leaves the others.
TEST_F(GamepadTest, EveryPadDrivesTheGame) {
  VirtualPad second;
  PumpMessages();
  second.Set(SDL_CONTROLLER_BUTTON_B, true);
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Escape Left");
  pad_->Unplug();
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Escape");
}

// The pad and the keyboard together.
TEST_F(GamepadTest, PadAndKeyboardTogether) {
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  PushKey(SDL_SCANCODE_SPACE, true);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Space Left");
}

// A blow shakes the pad: the sounds the game keeps as those of a blow (an enemy's contact, the
// reaper's, a fall); other sounds do not, whatever their files are called.
TEST_F(GamepadTest, ThePadRumblesWithTheSoundsOfABlow) {
  const struct {
    const char* file;
    int blow;  // which of the game's blow fields holds its handle; -1: none
  } sounds[] = {{"a.wav", 0}, {"b.wav", 1}, {"c.wav", 2}, {"hit.wav", -1}, {"get.wav", -1}, {"bane.wav", -1}};
  std::vector<int> handles;
  for (const auto& sound : sounds) {
    handles.push_back(LoadSoundFile(SaveWav(sound.file, 0.1).c_str(), 3, -1));
    if (sound.blow >= 0) blows_[sound.blow] = handles.back();
  }
  for (std::size_t i = 0; i < handles.size(); ++i) {
    const int before = pad_->rumbles();
    PlaySoundHandle(handles[i], 1, 1);
    EXPECT_EQ(pad_->rumbles() - before, sounds[i].blow >= 0 ? 1 : 0) << sounds[i].file;
    // A rumble is short: SDL stops it once its time is up (asked again while it lasts, the
    // pad would only rumble on).
    SDL_Delay(150);
    SDL_PumpEvents();
  }
  // A blow whose sound failed to load has no handle: playing no sound shakes nothing.
  blows_[0] = -1;
  const int before = pad_->rumbles();
  PlaySoundHandle(-1, 1, 1);
  EXPECT_EQ(pad_->rumbles(), before);
}

int pauses = 0;

// In play, Start pauses: the pump stands still until Start again; on a screen it is Return.
TEST_F(GamepadTest, StartPausesPlayAndResumesIt) {
  static VirtualPad* pad = nullptr;
  pad = pad_.get();
  pauses = 0;
  sdl_backend::WatchPause([] {
    ++pauses;
    pad->Set(SDL_CONTROLLER_BUTTON_START, false);
    pad->Set(SDL_CONTROLLER_BUTTON_START, true);  // resumes
    pad->Set(SDL_CONTROLLER_BUTTON_START, false);
  });
  EnterPlay();
  pad_->Set(SDL_CONTROLLER_BUTTON_START, true);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(KeysDown(), "") << "neither the press that paused nor the one that resumed reaches the game";
  PlayFrame();
  PumpMessages();
  EXPECT_EQ(pauses, 1) << "the press that resumed does not pause again";
  sdl_backend::WatchPause(nullptr);
}

// With the window in the background the game stands still; the pad's Start goes on there too,
// and the pad then drives the game though the window has not the focus.
TEST_F(GamepadTest, StartGoesOnWithTheWindowInTheBackground) {
  static VirtualPad* pad = nullptr;
  pad = pad_.get();
  pauses = 0;
  sdl_backend::WatchPause([] {
    ++pauses;
    pad->Set(SDL_CONTROLLER_BUTTON_START, true);
    pad->Set(SDL_CONTROLLER_BUTTON_START, false);
  });
  EnterPlay();
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  EXPECT_EQ(PumpMessages(), 0) << "Start went on";
  EXPECT_EQ(pauses, 1);
  sdl_backend::WatchPause(nullptr);
  pad_->Set(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  PlayFrame();
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(KeysDown(), "Left") << "the pad drives the game in the background";
  EXPECT_EQ(pauses, 1) << "and it does not stand still again";
}

// The screens, told apart from play by the run's frame count standing still: the title presents
// once and polls; the ending presents several frames before its first pump.
TEST_F(GamepadTest, StartIsReturnOnTheScreens) {
  pauses = 0;
  sdl_backend::WatchPause([] {
    ++pauses;
    TapKey(SDL_SCANCODE_P);
  });
  EnterPlay();
  PumpMessages();  // play's last pump
  // The ending: three frames, with the run's count standing still, then its first pump.
  for (int i = 0; i < 3; ++i) PresentFrame();
  pad_->Set(SDL_CONTROLLER_BUTTON_START, true);
  pad_->Set(SDL_CONTROLLER_BUTTON_START, false);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Return");
  // The title after it: one frame, then its first pump and its polls.
  PumpMessages();
  PresentFrame();
  pad_->Set(SDL_CONTROLLER_BUTTON_START, true);
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Return");
  PumpMessages();
  EXPECT_EQ(KeysDown(), "Return");
  EXPECT_EQ(pauses, 0);
  sdl_backend::WatchPause(nullptr);
}

// Buttons bound in the settings file drive their actions, and those they replaced do not; the
// buttons the file cannot bind (Back, the d-pad's left and right) are left as they are.
class BoundButtonsTest : public GamepadTest {
 protected:
  void BeforeArguments() override {
    std::filesystem::create_directories(PathOf("config/volukira"));
    std::ofstream(PathOf("config/volukira/settings.toml"))
        << "[pad]\njump = [\"y\", \"back\"]\ngo_on = [\"x\", \"leftshoulder\"]\nback = [\"a\", \"dpleft\"]\n";
  }
};

TEST_F(BoundButtonsTest, EachButtonReadsAsTheActionItIsBoundTo) {
  const ButtonCase cases[] = {
      {"Y", SDL_CONTROLLER_BUTTON_Y, "Return Space"},  // jump, which goes on too on the screens
      {"X", SDL_CONTROLLER_BUTTON_X, "Return"},
      {"LeftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "Return"},
      {"A", SDL_CONTROLLER_BUTTON_A, "Escape"},
      {"B", SDL_CONTROLLER_BUTTON_B, ""},
      {"Start", SDL_CONTROLLER_BUTTON_START, ""},
      {"DpadLeft", SDL_CONTROLLER_BUTTON_DPAD_LEFT, "Left"},  // moves still, and only that
  };
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    pad_->Set(c.button, true);
    PumpMessages();
    EXPECT_EQ(KeysDown(), c.keys);
    pad_->Set(c.button, false);
    PumpMessages();
    EXPECT_EQ(KeysDown(), "");
  }
}

// In play, the going-on buttons pause and go on again, Start no longer.
TEST_F(BoundButtonsTest, TheGoingOnButtonPausesPlay) {
  static VirtualPad* pad = nullptr;
  pad = pad_.get();
  pauses = 0;
  sdl_backend::WatchPause([] {
    ++pauses;
    pad->Set(SDL_CONTROLLER_BUTTON_X, false);
    pad->Set(SDL_CONTROLLER_BUTTON_X, true);  // resumes
    pad->Set(SDL_CONTROLLER_BUTTON_X, false);
  });
  EnterPlay();
  pad_->Set(SDL_CONTROLLER_BUTTON_START, true);
  pad_->Set(SDL_CONTROLLER_BUTTON_START, false);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 0) << "Start is bound to nothing";
  PlayFrame();
  pad_->Set(SDL_CONTROLLER_BUTTON_X, true);
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_EQ(pauses, 1);
  EXPECT_EQ(KeysDown(), "");
  sdl_backend::WatchPause(nullptr);
}

}  // namespace
}  // namespace backend_test
