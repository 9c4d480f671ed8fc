#pragma once
// The fixture every game test starts from: a fresh fake platform and the state of a new run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_platform.h"
#include "platform/platform.h"
#include "state/game_state.h"
#include "world/run.h"

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fake::Reset();
    game = GameState{};
    ResetRunState();
  }

  static fake::Platform& platform() { return fake::Get(); }

  // Index of the first recorded call starting with prefix, or -1.
  static int IndexOf(const std::string& prefix, int from = 0) {
    const std::vector<std::string>& calls = platform().calls;
    for (int i = from; i < static_cast<int>(calls.size()); ++i) {
      if (calls[i].rfind(prefix, 0) == 0) return i;
    }
    return -1;
  }

  // The last call before index that starts with prefix, or "".
  static std::string LastBefore(int index, const std::string& prefix) {
    for (int i = index - 1; i >= 0; --i) {
      if (platform().calls[i].rfind(prefix, 0) == 0) return platform().calls[i];
    }
    return "";
  }

  // The angel in play (not waiting) at (x, y), at rest.
  static void PlaceAngel(float x, float y) {
    game.angel.x = x;
    game.angel.y = y;
    game.angel.waiting = 0;
  }
};
