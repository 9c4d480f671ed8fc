// Start-up: one copy per window title, no start without a display, random numbers.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

#include "backend_test.h"

extern char** environ;

namespace backend_test {
namespace {

// Runs the small program that starts the backend under a title, with the environment given;
// its exit status.
int StartAnotherCopy(const std::string& title, std::vector<std::string> environment) {
  std::vector<char*> arguments{const_cast<char*>(SECOND_COPY), const_cast<char*>(title.c_str()), nullptr};
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  pid_t copy = 0;
  if (posix_spawn(&copy, SECOND_COPY, nullptr, nullptr, arguments.data(), variables.data()) != 0) return -1;
  int status = 0;
  waitpid(copy, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  return environment;
}

using StartUpTest = BackendTest;

TEST_F(StartUpTest, SecondCopyUnderTheSameTitleFailsWhileTheFirstRuns) {
  EXPECT_EQ(StartAnotherCopy(TitleOfThisProcess(), ThisEnvironment()), 255);
  EXPECT_EQ(StartAnotherCopy(TitleOfThisProcess() + " other", ThisEnvironment()), 0);
}

TEST_F(StartUpTest, TitleIsFreeAgainAfterShutdown) {
  ShutdownMedia();
  EXPECT_EQ(StartAnotherCopy(TitleOfThisProcess(), ThisEnvironment()), 0);
  SetWindowTitle(TitleOfThisProcess().c_str());
  ASSERT_EQ(InitializeMedia(), 0);  // for TearDown
}

// Without SDL_VIDEODRIVER and without a display SDL would open an invisible window. (Wayland
// finds its display through XDG_RUNTIME_DIR even without WAYLAND_DISPLAY.)
TEST(NoDisplayTest, StartFailsWithoutADisplay) {
  std::vector<std::string> environment;
  for (const std::string& variable : ThisEnvironment()) {
    bool display = false;
    for (const char* name : {"DISPLAY=", "WAYLAND_DISPLAY=", "XDG_RUNTIME_DIR=", "SDL_VIDEODRIVER="}) {
      display = display || variable.rfind(name, 0) == 0;
    }
    if (!display) environment.push_back(variable);
  }
  EXPECT_EQ(StartAnotherCopy(TitleOfThisProcess(), environment), 255);
}

TEST_F(StartUpTest, RandomNumbersCoverZeroToTheMaximumBothIncluded) {
  for (int maximum : {1, 2, 400, 600}) {
    std::vector<int> seen(static_cast<std::size_t>(maximum) + 1);
    for (int draw = 0; draw < 100 * (maximum + 1); ++draw) {
      const int value = RandomUpTo(maximum);
      ASSERT_GE(value, 0);
      ASSERT_LE(value, maximum);
      ++seen[static_cast<std::size_t>(value)];
    }
    for (int value = 0; value <= maximum; ++value) EXPECT_GT(seen[static_cast<std::size_t>(value)], 0) << value;
  }
}

// Every start of a game not replaying a session draws other numbers.
TEST_F(StartUpTest, EachStartDrawsOtherRandomNumbers) {
  std::vector<int> first;
  for (int i = 0; i < 8; ++i) first.push_back(RandomUpTo(600));
  ShutdownMedia();
  SetWindowTitle(TitleOfThisProcess().c_str());
  ASSERT_EQ(InitializeMedia(), 0);
  std::vector<int> second;
  for (int i = 0; i < 8; ++i) second.push_back(RandomUpTo(600));
  EXPECT_NE(first, second);
}

// The window icon leaves out its pure green background, as every picture of the game does.
TEST(IconTest, TheWindowIconIsKeyedOnGreen) {
  SDL_Surface* icon = sdl_backend::IconPicture(kWindowIconResource);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->w, 24);
  EXPECT_EQ(icon->h, 24);
  Uint32 key = 0;
  ASSERT_EQ(SDL_GetColorKey(icon, &key), 0) << "no colour key";
  SDL_Color colour{};
  SDL_GetRGB(key, icon->format, &colour.r, &colour.g, &colour.b);
  EXPECT_EQ(colour.r, 0);
  EXPECT_EQ(colour.g, 255);
  EXPECT_EQ(colour.b, 0);
  // The corner is background, so keyed; the middle of the face is not.
  SDL_LockSurface(icon);
  auto pixel = [icon](int x, int y) {
    Uint32 value = 0;
    const Uint8* at = static_cast<const Uint8*>(icon->pixels) + y * icon->pitch + x * icon->format->BytesPerPixel;
    std::memcpy(&value, at, icon->format->BytesPerPixel);
    return value;
  };
  EXPECT_EQ(pixel(0, 0), key);
  EXPECT_NE(pixel(12, 15), key);
  SDL_UnlockSurface(icon);
  SDL_FreeSurface(icon);
  EXPECT_EQ(sdl_backend::IconPicture(999), nullptr);
}

}  // namespace
}  // namespace backend_test
