// Runs sent to a board from the best runs on the options screen, on the SDL backend headless, in a
// network namespace of the test's own where nothing answers on 127.0.0.1: with a board in the
// settings each run has a Send button, a click or S sends it on a thread while the screen goes on,
// and the board's silence is said; the Return the page makes of a tap is the tap's, never also a
// Return that would watch the run's replay. Without a board nothing is offered and S sends nothing.
#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "backend_test.h"
#include "platform/common/language.h"
#include "platform/sdl/backend_state.h"

namespace backend_test {
namespace {

// Marks an event pushed at once after the one before it.
constexpr Uint32 kTogether = 1;

// Stands among the events for a wait until the game has had `answers` answers from boards in all
// (for at most 30 s).
SDL_Event UntilAnswers(int answers) {
  SDL_Event event{};
  event.type = SDL_USEREVENT;
  event.user.code = answers;
  return event;
}

// Pushes the events from a thread of its own while the game stands still under the options in its
// pump (a send runs on while the screen takes them), a little apart, but for those that come
// together (`together`: the page's Return, with the tap that made it).
using Events = std::vector<SDL_Event>;
void PushAll(const Events& events) {
  for (const SDL_Event& event : events) {
    if (event.common.timestamp != kTogether) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    if (event.type == SDL_USEREVENT) {
      for (int tenth = 0; tenth < 300 && sdl_backend::BoardAnswersCome() < event.user.code; ++tenth) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
      }
      continue;
    }
    SDL_Event copy = event;
    SDL_PushEvent(&copy);
  }
}

SDL_Event Key(SDL_Keycode key, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.sym = key;
  event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
  return event;
}

// A press of the left button at a point of the field (the window is the field's 640 × 640 here),
// made by a finger (SDL_TOUCH_MOUSEID) or by a mouse.
SDL_Event Click(int x, int y, bool by_touch) {
  SDL_Event event{};
  event.type = SDL_MOUSEBUTTONDOWN;
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = SDL_PRESSED;
  event.button.which = by_touch ? SDL_TOUCH_MOUSEID : 0;
  event.button.x = x;
  event.button.y = y;
  return event;
}

// The options opened, up past "Close" and "Back to defaults" to "Best runs", and into them.
Events ToTheBestRuns() {
  Events events;
  for (SDL_Keycode key : {SDLK_o, SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RETURN}) {
    events.push_back(Key(key, true));
    events.push_back(Key(key, false));
  }
  return events;
}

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

  // The events pushed at a pump: the first (O, which opens the options) before it, the others
  // while the game stands still in it under the options. Whether the pump saw the window closed.
  bool PumpWhile(Events events) {
    for (SDL_Event& opening : Events(events.begin(), events.begin() + 2)) SDL_PushEvent(&opening);
    std::thread pusher(PushAll, Events(events.begin() + 2, events.end()));
    const bool closed = PumpMessages() != 0;
    pusher.join();
    return closed;
  }
};

TEST_F(BoardSendingTest, ATapOnSendSendsTheRunAndTheBoardsSilenceIsSaid) {
  ClearDrawTarget();
  PresentFrame();
  for (const bool by_touch : {true, false}) {
    SCOPED_TRACE(by_touch ? "a tap, with the page's Return" : "a click, then the player's Return");
    Events events = ToTheBestRuns();
    // The first run's Send button, and the Return a page makes of a tap on the field at once.
    events.push_back(Click(574, 108, by_touch));
    events.push_back(Key(SDLK_RETURN, true));
    events.back().common.timestamp = kTogether;
    events.push_back(Key(SDLK_RETURN, false));
    // The answer (the connection refused), then the screen closed.
    if (by_touch) events.push_back(UntilAnswers(1));
    for (int i = 0; i < 2; ++i) {
      events.push_back(Key(SDLK_ESCAPE, true));
      events.push_back(Key(SDLK_ESCAPE, false));
    }
    const bool closed = PumpWhile(events);
    if (by_touch) {
      EXPECT_FALSE(closed) << "the tap's Return did not start the run's replay";
      EXPECT_EQ(sdl_backend::TakeReplayAsked(), "");
      EXPECT_EQ(sdl_backend::BoardLineShown().rfind("No answer from the board: ", 0), 0u)
          << sdl_backend::BoardLineShown();
    } else {
      EXPECT_TRUE(closed) << "a Return of the player's on the run watches its replay";
      EXPECT_NE(sdl_backend::TakeReplayAsked().find("2026-01-02_03-04-05.vkr"), std::string::npos);
    }
  }
}

TEST_F(BoardSendingTest, SSendsTheChosenRun) {
  ClearDrawTarget();
  PresentFrame();
  Events events = ToTheBestRuns();
  events.push_back(Key(SDLK_s, true));
  events.push_back(Key(SDLK_s, false));
  events.push_back(UntilAnswers(1));
  for (int i = 0; i < 2; ++i) {
    events.push_back(Key(SDLK_ESCAPE, true));
    events.push_back(Key(SDLK_ESCAPE, false));
  }
  EXPECT_FALSE(PumpWhile(events));
  EXPECT_EQ(sdl_backend::BoardAnswersCome(), 1);
  EXPECT_EQ(sdl_backend::BoardLineShown().rfind("No answer from the board: ", 0), 0u) << sdl_backend::BoardLineShown();
}

class WithoutABoardTest : public BoardSendingTest {
 protected:
  std::string Settings() const override { return ""; }
};

TEST_F(WithoutABoardTest, NothingIsOfferedAndSSendsNothing) {
  ClearDrawTarget();
  PresentFrame();
  Events events = ToTheBestRuns();
  events.push_back(Key(SDLK_s, true));
  events.push_back(Key(SDLK_s, false));
  events.push_back(Click(574, 108, true));  // where Send would be: the row, whose replay is asked for
  EXPECT_TRUE(PumpWhile(events));
  EXPECT_NE(sdl_backend::TakeReplayAsked().find("2026-01-02_03-04-05.vkr"), std::string::npos);
  EXPECT_EQ(sdl_backend::BoardAnswersCome(), 0);
  EXPECT_EQ(sdl_backend::BoardLineShown(), "");
}

}  // namespace
}  // namespace backend_test
