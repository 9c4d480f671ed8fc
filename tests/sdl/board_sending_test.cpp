// Runs sent to a board from the best runs on the options screen, on the SDL backend headless, in a
// network namespace of the test's own where nothing answers on 127.0.0.1: with a board in the
// settings each run has a Send button, a click or S sends it on a thread while the screen goes on,
// and the board's silence is said; the Return the page makes of a tap is the tap's, never also a
// Return that would watch the run's replay. Without a board nothing is offered and S sends nothing.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <string>
#include <thread>

#include "backend_test.h"
#include "platform/common/language.h"
#include "platform/sdl/backend_state.h"

namespace backend_test {
namespace {

// What the player does, a step at a time, from a thread of its own while the game stands still
// under the options in its pump (a send runs on while the screen takes each step).
using Steps = std::vector<std::function<void()>>;

// Keys pressed and let go, one step each.
void AddTaps(Steps& steps, std::initializer_list<SDL_Scancode> keys) {
  for (const SDL_Scancode key : keys) steps.push_back([key] { TapKey(key); });
}

// A press of the left button at a point of the field (the window is the field's 640 × 640 here),
// made by a finger (SDL_TOUCH_MOUSEID: the page then makes a Return of the same tap, at once) or by
// a mouse.
void AddClick(Steps& steps, int x, int y, bool by_touch) {
  steps.push_back([=] {
    SDL_Event events[3]{};
    events[0].type = SDL_MOUSEBUTTONDOWN;
    events[0].button.button = SDL_BUTTON_LEFT;
    events[0].button.state = SDL_PRESSED;
    events[0].button.which = by_touch ? SDL_TOUCH_MOUSEID : 0;
    events[0].button.x = x;
    events[0].button.y = y;
    for (int i = 1; i < 3; ++i) {
      events[i].type = i == 1 ? SDL_KEYDOWN : SDL_KEYUP;
      events[i].key.state = i == 1 ? SDL_PRESSED : SDL_RELEASED;
      events[i].key.keysym.scancode = SDL_SCANCODE_RETURN;
      events[i].key.keysym.sym = SDLK_RETURN;
    }
    // All at once, as the page's are: the game takes them in one go.
    SDL_PeepEvents(events, by_touch ? 3 : 1, SDL_ADDEVENT, 0, 0);
  });
}

// A wait until the game has had `answers` answers from boards in all, for at most 30 s.
void AddWaitForAnswers(Steps& steps, int answers) {
  steps.push_back([answers] {
    for (int tenth = 0; tenth < 300 && sdl_backend::BoardAnswersCome() < answers; ++tenth) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

// The first run's Send button, on the best runs.
constexpr int kSendX = 574;
constexpr int kSendY = 108;

class BoardSendingTest : public BackendTest {
 protected:
  std::vector<std::string> CommandLine() const override { return {"--lang", "en"}; }
  // A best run of 3 souls, and (unless the test has none) a board where nothing answers.
  void BeforeArguments() override {
    std::filesystem::create_directories(PathOf("data/volukira/best-runs"));
    std::filesystem::copy_file(SOURCE_DIR "/tests/replays/constant-jumping.vkr",
                               PathOf("data/volukira/best-runs/2026-01-02_03-04-05.vkr"));
    std::filesystem::create_directories(PathOf("config/volukira"));
    std::ofstream(PathOf("config/volukira/settings.toml")) << Settings();
  }
  virtual std::string Settings() const { return "[board]\naddress = \"http://127.0.0.1:9\"\n"; }
  void BeforeStart() override { platform::SetCatalogueFolders({CATALOGUE_DIR}); }

  // O, which opens the options, at a pump; then the options' rows up past "Close" and "Back to
  // defaults" to "Best runs", into them, and the steps, while the game stands still in that pump;
  // then the screen closed. Whether the pump saw the window closed.
  bool OnTheBestRuns(Steps steps) {
    ClearDrawTarget();
    PresentFrame();
    Steps all;
    AddTaps(all, {SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_UP, SDL_SCANCODE_RETURN});
    all.insert(all.end(), steps.begin(), steps.end());
    AddTaps(all, {SDL_SCANCODE_ESCAPE, SDL_SCANCODE_ESCAPE});
    TapKey(SDL_SCANCODE_O);
    std::thread player([&all] {
      for (const std::function<void()>& step : all) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        step();
      }
    });
    const bool closed = PumpMessages() != 0;
    player.join();
    return closed;
  }
};

TEST_F(BoardSendingTest, ATapOnSendSendsTheRunAndTheBoardsSilenceIsSaid) {
  Steps tap;
  AddClick(tap, kSendX, kSendY, true);
  AddWaitForAnswers(tap, 1);
  EXPECT_FALSE(OnTheBestRuns(tap)) << "the tap's Return did not start the run's replay";
  EXPECT_EQ(sdl_backend::TakeReplayAsked(), "");
  EXPECT_EQ(sdl_backend::BoardAnswersCome(), 1);
  EXPECT_EQ(sdl_backend::BoardLineShown().rfind("No answer from the board: ", 0), 0u) << sdl_backend::BoardLineShown();

  // A click, then a Return of the player's own: sent, and the run's replay watched.
  Steps click;
  AddClick(click, kSendX, kSendY, false);
  AddTaps(click, {SDL_SCANCODE_RETURN});
  EXPECT_TRUE(OnTheBestRuns(click)) << "a Return of the player's on the run watches its replay";
  EXPECT_NE(sdl_backend::TakeReplayAsked().find("2026-01-02_03-04-05.vkr"), std::string::npos);
}

TEST_F(BoardSendingTest, SSendsTheChosenRun) {
  Steps steps;
  AddTaps(steps, {SDL_SCANCODE_S});
  AddWaitForAnswers(steps, 1);
  EXPECT_FALSE(OnTheBestRuns(steps));
  EXPECT_EQ(sdl_backend::BoardAnswersCome(), 1);
  EXPECT_EQ(sdl_backend::BoardLineShown().rfind("No answer from the board: ", 0), 0u) << sdl_backend::BoardLineShown();
}

class WithoutABoardTest : public BoardSendingTest {
 protected:
  std::string Settings() const override { return ""; }
};

TEST_F(WithoutABoardTest, NothingIsOfferedAndSSendsNothing) {
  Steps steps;
  AddTaps(steps, {SDL_SCANCODE_S});
  AddClick(steps, kSendX, kSendY, false);  // where Send would be: the run's row, whose replay is asked for
  EXPECT_TRUE(OnTheBestRuns(steps));
  EXPECT_NE(sdl_backend::TakeReplayAsked().find("2026-01-02_03-04-05.vkr"), std::string::npos);
  EXPECT_EQ(sdl_backend::BoardAnswersCome(), 0);
  EXPECT_EQ(sdl_backend::BoardLineShown(), "");
}

}  // namespace
}  // namespace backend_test
