// The message pump: a closed window, focus, keys and waits that pump.
#include <SDL.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "backend_test.h"
#include "platform/sdl/backend_state.h"

namespace backend_test {
namespace {

using MessagesTest = BackendTest;

TEST_F(MessagesTest, QuitMakesThisAndEveryLaterPumpReportTheEnd) {
  EXPECT_EQ(PumpMessages(), 0);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
}

// Ctrl+Q ends the game as closing the window does, at any moment; Q alone is no key of the game's.
TEST_F(MessagesTest, CtrlQEndsThePumpAsClosingTheWindowDoes) {
  PushKey(SDL_SCANCODE_Q, true);
  PushKey(SDL_SCANCODE_Q, false);
  EXPECT_EQ(PumpMessages(), 0);
  PushKey(SDL_SCANCODE_LCTRL, true);
  PushKey(SDL_SCANCODE_Q, true, KMOD_LCTRL);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(MessagesTest, CtrlQDuringAWaitEndsTheNextPump) {
  PushKey(SDL_SCANCODE_Q, true, KMOD_RCTRL);
  WaitMilliseconds(10);
  EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(MessagesTest, ClosingTheWindowEndsThePump) {
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(PumpMessages(), -1);
  EXPECT_EQ(PumpMessages(), -1);
}

TEST_F(MessagesTest, PumpWaitsInTheBackgroundUntilFocusReturns) {
  std::atomic<bool> focus_returned{false};
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  std::thread user([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    focus_returned = true;
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  });
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_TRUE(focus_returned);
  user.join();
}

// On a screen the pump sleeps until a message comes rather than returning with nothing new: it
// returns with the key the player pressed meanwhile.
TEST_F(MessagesTest, OnAScreenThePumpSleepsUntilAMessageComes) {
  PumpMessages();  // the window's own messages since it opened
  std::atomic<bool> pressed{false};
  std::thread player([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    pressed = true;
    PushKey(SDL_SCANCODE_RETURN, true);
  });
  EXPECT_EQ(PumpMessages(), 0);
  EXPECT_TRUE(pressed) << "the pump returned before the key came";
  EXPECT_EQ(IsKeyDown(28), 1);
  player.join();
}

TEST_F(MessagesTest, ClosingTheWindowInTheBackgroundEndsThePump) {
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(PumpMessages(), -1);
}

struct KeyCase {
  const char* name;
  int key_code;
  SDL_Scancode scancode;
};

class KeyTest : public BackendTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyTest, DirectInputCodeReadsItsKey) {
  const KeyCase& c = GetParam();
  PushKey(c.scancode, true);
  EXPECT_EQ(IsKeyDown(c.key_code), 0) << "not before the pump";
  PumpMessages();
  for (int code : {1, 28, 57, 203, 205}) EXPECT_EQ(IsKeyDown(code), code == c.key_code ? 1 : 0) << code;
  PumpMessages();
  EXPECT_EQ(IsKeyDown(c.key_code), 1) << "held";
  PushKey(c.scancode, false);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(c.key_code), 0) << "released";
}

INSTANTIATE_TEST_SUITE_P(Keys, KeyTest,
                         ::testing::Values(KeyCase{"Escape", 1, SDL_SCANCODE_ESCAPE},
                                           KeyCase{"Return", 28, SDL_SCANCODE_RETURN},
                                           KeyCase{"Space", 57, SDL_SCANCODE_SPACE},
                                           KeyCase{"Left", 203, SDL_SCANCODE_LEFT},
                                           KeyCase{"Right", 205, SDL_SCANCODE_RIGHT}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return std::string(info.param.name); });

TEST_F(MessagesTest, TapBetweenTwoPumpsReadsAsDownUntilTheNextPump) {
  PushKey(SDL_SCANCODE_SPACE, true);
  PushKey(SDL_SCANCODE_SPACE, false);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(57), 1);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(57), 0);
}

TEST_F(MessagesTest, OtherKeysAndCodesReadAsUp) {
  PushKey(SDL_SCANCODE_A, true);
  PumpMessages();
  for (int code : {0, 1, 28, 30, 57, 203, 205, 999}) EXPECT_EQ(IsKeyDown(code), 0) << code;
}

int WaitingKeyEvents() {
  SDL_PumpEvents();
  return SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_KEYDOWN, SDL_KEYUP);
}

// Waits of more than 4 ms handle the window's messages, so that it stays responsive; shorter
// ones do not. The keys the game reads change only at its own pumps.
TEST_F(MessagesTest, LongerWaitsHandleMessagesKeysChangeAtThePump) {
  PushKey(SDL_SCANCODE_RETURN, true);
  WaitMilliseconds(4);
  EXPECT_EQ(WaitingKeyEvents(), 1);
  WaitMilliseconds(10);
  EXPECT_EQ(WaitingKeyEvents(), 0);
  EXPECT_EQ(IsKeyDown(28), 0);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(28), 1);
}

// Presents keep the game's pace of 60 frames a second: 31 presents span at least 30 frames'
// time. (Only the least time is asked for: a busy machine may take longer.)
TEST_F(MessagesTest, PresentsWaitForTheirFrame) {
  PresentFrame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) PresentFrame();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took.count(), 29.0 / 60.0);
}

// Tab hurries only a replay being watched: a player holding it in live play plays at the game's
// own pace, every frame waiting for its moment.
TEST_F(MessagesTest, TabHeldInLivePlayLeavesEveryFrameItsWait) {
  PushKey(SDL_SCANCODE_TAB, true);
  PumpMessages();
  ASSERT_TRUE(sdl_backend::FastForwardHeld());
  PresentFrame();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 30; ++i) PresentFrame();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took.count(), 29.0 / 60.0) << "30 frames with Tab held";
  PushKey(SDL_SCANCODE_TAB, false);
  PumpMessages();
}

// A tap that came and went during a wait is still seen at the next pump.
TEST_F(MessagesTest, TapDuringAWaitIsReadAtTheNextPump) {
  PushKey(SDL_SCANCODE_SPACE, true);
  PushKey(SDL_SCANCODE_SPACE, false);
  WaitMilliseconds(10);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(57), 1);
  PumpMessages();
  EXPECT_EQ(IsKeyDown(57), 0);
}

}  // namespace
}  // namespace backend_test
