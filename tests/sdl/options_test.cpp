// The options screen over the field: opened with O, worked with the keyboard, the pad and the
// mouse, every change applied at once and written to the settings file, the player's own keys
// refused, and the game standing still in its pump all the while.
#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "backend_test.h"
#include "platform/common/settings.h"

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
// of left, right, jump, go on and back.
constexpr int kJumpRow = 8;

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
  // Back to defaults, five rows below jump (back, pad, best runs, then defaults).
  WithOptions([&] {
    Tap(SDL_SCANCODE_LEFT);
    Tap(SDL_SCANCODE_DOWN, kJumpRow + 5);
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

}  // namespace
}  // namespace backend_test
