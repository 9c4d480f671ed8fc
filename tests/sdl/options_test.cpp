// The options screen over the field: opened with O, worked with the keyboard, the pad and the
// mouse, every change applied at once and written to the settings file, the player's own keys
// refused, and the game standing still in its pump all the while.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backend_test.h"
#include "platform/common/language.h"
#include "platform/common/options_menu.h"
#include "platform/common/settings.h"
#include "platform/sdl/backend_state.h"
#include "virtual_pad.h"

namespace backend_test {
namespace {

std::function<void()> while_open;

void OnStandStill() {
  if (while_open) while_open();
}

class OptionsTest : public BackendTest {
 protected:
  void SetUp() override {
    BackendTest::SetUp();
    while_open = nullptr;
    sdl_backend::WatchPause(OnStandStill);
  }
  void TearDown() override {
    sdl_backend::WatchPause(nullptr);
    while_open = nullptr;
    BackendTest::TearDown();
  }
  std::string SettingsText() const {
    std::ifstream in(PathOf("config/volukira/settings.toml"));
    return std::string((std::istreambuf_iterator<char>(in)), {});
  }
  // Opens the screen with O at a pump, does `what` once the game stands still, and returns once
  // the pump does.
  void WithOptions(const std::function<void()>& what) {
    while_open = what;
    TapKey(SDL_SCANCODE_O);
    EXPECT_EQ(PumpMessages(), 0);
    while_open = nullptr;
  }
  void Tap(SDL_Scancode key, int times = 1) {
    for (int i = 0; i < times; ++i) TapKey(key);
  }
};

// Rows on the desktop: volume, sound, full screen, window size, scaling, language, then the keys
// of left, right, jump, go on and back, the pad's buttons of jump, going on and back, the best
// runs, the defaults.
constexpr int kJumpRow = 8;
constexpr int kPadJumpRow = 11;
constexpr int kDefaultsRow = 15;

TEST_F(OptionsTest, OpenChangeTheVolumeBindAKeyRefuseF11AndClose) {
  DrawRectangle(0, 0, 640, 640, MakeColor(40, 160, 40), 1);
  PresentFrame();
  const Pixels back_buffer;
  const sdl_backend::WindowPicture before = sdl_backend::ReadWindow();
  sdl_backend::WindowPicture open;
  bool shown = false;
  WithOptions([&] {
    shown = sdl_backend::OptionsShown();
    open = sdl_backend::ReadWindow();
    Tap(SDL_SCANCODE_LEFT);  // the volume, a tenth down
    Tap(SDL_SCANCODE_DOWN, kJumpRow);
    Tap(SDL_SCANCODE_RETURN);  // bind jump...
    Tap(SDL_SCANCODE_K);       // ... to K
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_F11);  // kept for full screen: refused, and not full screen either
    Tap(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_TRUE(shown);
  EXPECT_FALSE(sdl_backend::OptionsShown()) << "Escape closes it";
  EXPECT_NE(sdl_backend::OptionsMessage().find("F11"), std::string::npos) << sdl_backend::OptionsMessage();
  // Drawn over the field, never into the game's back buffer.
  EXPECT_TRUE(Pixels() == back_buffer);
  int changed = 0;
  for (std::size_t i = 0; i < open.pixels.size(); ++i) changed += open.pixels[i] != before.pixels[i];
  EXPECT_GT(changed, static_cast<int>(open.pixels.size()) * 9 / 10) << "the screen covers the field";
  // Closed, the field shows as it was (below the volume, shown for a moment after its change).
  const sdl_backend::WindowPicture after = sdl_backend::ReadWindow();
  int still_changed = 0;
  for (int y = after.height / 8; y < after.height; ++y) {
    for (int x = 0; x < after.width; ++x) still_changed += after.At(x, y) != before.At(x, y);
  }
  EXPECT_EQ(still_changed, 0);

  const platform::Settings& settings = platform::CurrentSettings();
  EXPECT_EQ(settings.volume, 90);
  EXPECT_EQ(settings.keys[static_cast<int>(platform::Action::kJump)].keys, std::vector<std::string>{"K"});
  EXPECT_FALSE(settings.fullscreen);
  EXPECT_EQ(SDL_GetWindowFlags(sdl_backend::GameWindow()) & SDL_WINDOW_FULLSCREEN, 0u);
  const std::string text = SettingsText();
  EXPECT_NE(text.find("volume = 90"), std::string::npos) << text;
  EXPECT_NE(text.find("jump = [\"K\"]"), std::string::npos) << text;

  // K now jumps; Space no longer does.
  PushKey(SDL_SCANCODE_K, true);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeySpace), 1);
  PushKey(SDL_SCANCODE_K, false);
  TapKey(SDL_SCANCODE_SPACE);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeySpace), 0);
}

TEST_F(OptionsTest, AKeyBoundTwiceIsWarnedOfAndTheDefaultsComeBack) {
  using platform::Action;
  WithOptions([&] {
    Tap(SDL_SCANCODE_DOWN, kJumpRow);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_LEFT);  // Left moves left already: bound, with a warning
    Tap(SDL_SCANCODE_ESCAPE);
  });
  const std::string warning = sdl_backend::OptionsMessage();
  EXPECT_NE(warning.find("Left"), std::string::npos) << warning;
  EXPECT_EQ(platform::CurrentSettings().keys[static_cast<int>(Action::kJump)].keys, std::vector<std::string>{"Left"});
  // Back to defaults.
  WithOptions([&] {
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_DOWN, kDefaultsRow);
    Tap(SDL_SCANCODE_RETURN);
    Tap(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_EQ(platform::CurrentSettings().keys, platform::DefaultSettings().keys);
  EXPECT_EQ(platform::CurrentSettings().volume, 100);
  EXPECT_EQ(SettingsText().find("jump = [\"Left\"]"), std::string::npos) << SettingsText();
}

TEST_F(OptionsTest, WhileOpenTheGameStandsStillAndItsKeysDoNotReachIt) {
  bool returned = false;
  bool still = false;
  WithOptions([&] {
    still = !returned;
    Tap(SDL_SCANCODE_SPACE);  // chooses on the screen, never a jump
    Tap(SDL_SCANCODE_O);      // O closes it again
  });
  returned = true;
  EXPECT_TRUE(still);
  EXPECT_EQ(IsKeyDown(kKeySpace), 0);
  EXPECT_EQ(IsKeyDown(kKeyReturn), 0);
}

TEST_F(OptionsTest, TheMouseChoosesARowAndStepsItsValue) {
  sdl_backend::WindowPicture open;
  WithOptions([&] {
    open = sdl_backend::ReadWindow();
    // A click on the right of the volume row's value: a step up, from 100 stays 100; on the left
    // of it, a step down.
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = open.width * 380 / 640;
    click.button.y = open.height * 108 / 640;
    SDL_PushEvent(&click);
    click.button.y = open.height * (72 + 72 + 36) / 640;  // the sound row: off
    SDL_PushEvent(&click);
    TapKey(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_EQ(platform::CurrentSettings().volume, 90);
  EXPECT_TRUE(platform::CurrentSettings().mute);
}

// The white of the marks ▲ (the header's right end) and ▼ (the footer's) as the window shows them.
struct ScrollMarks {
  int up = 0;
  int down = 0;
};
ScrollMarks MarksShown() {
  const sdl_backend::WindowPicture shown = sdl_backend::ReadWindow();
  ScrollMarks marks;
  for (int y = 0; y < shown.height; ++y) {
    for (int x = shown.width * 560 / 640; x < shown.width; ++x) {
      if (shown.At(x, y) != kWhite) continue;
      if (y < shown.height * 72 / 640) ++marks.up;
      if (y >= shown.height * 576 / 640) ++marks.down;
    }
  }
  return marks;
}

// ▲ shows only with rows above those shown, ▼ only with rows below.
TEST_F(OptionsTest, TheScrollMarksShowOnlyWhereThereIsMore) {
  std::vector<ScrollMarks> marks;
  WithOptions([&] {
    marks.push_back(MarksShown());  // the first row chosen: rows below only
    SDL_Event key{};
    key.type = SDL_KEYDOWN;
    key.key.state = SDL_PRESSED;
    key.key.keysym.sym = SDLK_UP;  // from the first row to the last: rows above only
    EXPECT_TRUE(sdl_backend::OptionsScreenTakes(key));
    marks.push_back(MarksShown());
    key.key.keysym.sym = SDLK_DOWN;  // to the first row, and on to the ninth: rows above and below
    for (int i = 0; i < 9; ++i) EXPECT_TRUE(sdl_backend::OptionsScreenTakes(key));
    marks.push_back(MarksShown());
    TapKey(SDL_SCANCODE_ESCAPE);
  });
  ASSERT_EQ(marks.size(), 3u);
  EXPECT_EQ(marks[0].up, 0);
  EXPECT_GT(marks[0].down, 20);
  EXPECT_GT(marks[1].up, 20);
  EXPECT_EQ(marks[1].down, 0);
  EXPECT_GT(marks[2].up, 20);
  EXPECT_GT(marks[2].down, 20);
}

// A key held as the screen opens and let go while it is open is let go for the game too.
TEST_F(OptionsTest, AKeyLetGoWhileOpenIsLetGoForTheGame) {
  PushKey(SDL_SCANCODE_SPACE, true);
  PumpMessages();
  ASSERT_EQ(IsKeyDown(kKeySpace), 1);
  WithOptions([&] {
    PushKey(SDL_SCANCODE_SPACE, false);
    TapKey(SDL_SCANCODE_ESCAPE);
  });
  PumpMessages();
  EXPECT_EQ(IsKeyDown(kKeySpace), 0);
}

// The options screen with a pad plugged in.
class PadOptionsTest : public OptionsTest {
 protected:
  void SetUp() override {
    OptionsTest::SetUp();
    pad_ = std::make_unique<VirtualPad>();
    ASSERT_EQ(PumpMessages(), 0);  // the backend opens the pad it is told of
  }
  void TearDown() override {
    pad_.reset();
    OptionsTest::TearDown();
  }
  // A button's press and release as SDL reports them, for the next pump.
  void PushButton(SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = SDL_CONTROLLERBUTTONDOWN;
    event.cbutton.which = pad_->id();
    event.cbutton.button = static_cast<Uint8>(button);
    event.cbutton.state = SDL_PRESSED;
    SDL_PushEvent(&event);
    event.type = SDL_CONTROLLERBUTTONUP;
    event.cbutton.state = SDL_RELEASED;
    SDL_PushEvent(&event);
  }
  // Whether the game reads `code` down while the pad holds `button`.
  bool Reads(SDL_GameControllerButton button, int code) {
    pad_->Set(button, true);
    PumpMessages();
    const bool down = IsKeyDown(code) == 1;
    pad_->Set(button, false);
    PumpMessages();
    return down;
  }
  std::unique_ptr<VirtualPad> pad_;
};

TEST_F(PadOptionsTest, AButtonPressedWhileBindingIsBoundAndThenDoesTheAction) {
  using platform::PadAction;
  WithOptions([&] {
    Tap(SDL_SCANCODE_DOWN, kPadJumpRow);
    PushButton(SDL_CONTROLLER_BUTTON_A);  // the pad's A binds the row too, as Return does
    PushButton(SDL_CONTROLLER_BUTTON_X);  // jump on X
    PushButton(SDL_CONTROLLER_BUTTON_B);  // closes the screen
  });
  EXPECT_FALSE(sdl_backend::OptionsShown());
  EXPECT_EQ(platform::CurrentSettings().pad[static_cast<int>(PadAction::kJump)].buttons, std::vector<std::string>{"x"});
  const std::string text = SettingsText();
  const std::size_t pad = text.find("[pad]");
  ASSERT_NE(pad, std::string::npos) << text;
  EXPECT_NE(text.find("jump = [\"x\"]", pad), std::string::npos) << text;
  // X jumps now (and goes on, on the screens); A does neither.
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_X, kKeySpace));
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_X, kKeyReturn));
  EXPECT_FALSE(Reads(SDL_CONTROLLER_BUTTON_A, kKeySpace));
  EXPECT_FALSE(Reads(SDL_CONTROLLER_BUTTON_A, kKeyReturn));
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_B, kKeyEscape)) << "back is as it was";
}

// A button held as the screen opens (with O, or the pad's Back) and let go while it is open is let
// go for the game too, never held on after the screen closes.
TEST_F(PadOptionsTest, AButtonLetGoWhileOpenIsLetGoForTheGame) {
  for (const bool by_pad : {false, true}) {
    SCOPED_TRACE(by_pad ? "opened by Back" : "opened by O");
    pad_->Set(SDL_CONTROLLER_BUTTON_A, true);
    PumpMessages();
    ASSERT_EQ(IsKeyDown(kKeySpace), 1);
    while_open = [&] {
      pad_->Set(SDL_CONTROLLER_BUTTON_A, false);
      TapKey(SDL_SCANCODE_ESCAPE);
    };
    if (by_pad) {
      pad_->Set(SDL_CONTROLLER_BUTTON_BACK, true);
      pad_->Set(SDL_CONTROLLER_BUTTON_BACK, false);
    } else {
      TapKey(SDL_SCANCODE_O);
    }
    EXPECT_EQ(PumpMessages(), 0);
    while_open = nullptr;
    EXPECT_FALSE(sdl_backend::OptionsShown());
    PumpMessages();
    EXPECT_EQ(IsKeyDown(kKeySpace), 0);
  }
}

// What the screen says, in the player's language: one of its lines with the values filled in.
std::string Said(const char* line, const std::vector<std::pair<std::string, std::string>>& values) {
  return platform::FillIn(platform::Translated(line), values);
}

TEST_F(PadOptionsTest, BackIsRefusedAButtonBoundTwiceIsWarnedOfAndTheDefaultsComeBack) {
  using platform::PadAction;
  WithOptions([&] {
    Tap(SDL_SCANCODE_DOWN, kPadJumpRow + 2);  // the pad's back
    Tap(SDL_SCANCODE_RETURN);
    PushButton(SDL_CONTROLLER_BUTTON_BACK);  // the button of this screen: refused, and the screen stays
    TapKey(SDL_SCANCODE_ESCAPE);             // closes it (were it closed already, the game would read it)
  });
  EXPECT_EQ(sdl_backend::OptionsMessage(),
            Said("{button}はオプションのボタン：割り当てられません", {{"button", "Back"}}));
  EXPECT_EQ(IsKeyDown(kKeyEscape), 0);
  EXPECT_EQ(platform::CurrentSettings().pad, platform::DefaultSettings().pad);

  WithOptions([&] {
    Tap(SDL_SCANCODE_DOWN, kPadJumpRow + 1);  // the pad's going on
    Tap(SDL_SCANCODE_RETURN);
    PushButton(SDL_CONTROLLER_BUTTON_A);  // jumps already: bound, with a warning
    TapKey(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_EQ(sdl_backend::OptionsMessage(), Said("注意：{key}は{action}にも割り当て済み",
                                                {{"key", "A"}, {"action", platform::Translated("ジャンプ")}}));
  EXPECT_EQ(platform::CurrentSettings().pad[static_cast<int>(PadAction::kGoOn)].buttons, std::vector<std::string>{"a"});
  EXPECT_FALSE(Reads(SDL_CONTROLLER_BUTTON_START, kKeyReturn)) << "Start goes on no more";
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_A, kKeyReturn));
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_A, kKeySpace)) << "and A still jumps";

  WithOptions([&] {
    Tap(SDL_SCANCODE_DOWN, kDefaultsRow);
    Tap(SDL_SCANCODE_RETURN);
    TapKey(SDL_SCANCODE_ESCAPE);
  });
  EXPECT_EQ(platform::CurrentSettings().pad, platform::DefaultSettings().pad);
  const std::string text = SettingsText();
  EXPECT_NE(text.find("go_on = [\"start\"]", text.find("[pad]")), std::string::npos) << text;
  EXPECT_TRUE(Reads(SDL_CONTROLLER_BUTTON_START, kKeyReturn)) << "Start goes on again";
}

}  // namespace
}  // namespace backend_test
