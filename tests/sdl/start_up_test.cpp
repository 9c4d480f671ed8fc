// Start-up: one copy per window title (a second has the first raise its window), no start
// without a display, random numbers.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "backend_test.h"

extern char** environ;

namespace backend_test {
namespace {

// Starts the small program that starts the backend under a title, with the environment given,
// its standard error going to the file `errors` when one is named.
pid_t SpawnAnotherCopy(const std::string& title, std::vector<std::string> environment, const std::string& errors = "") {
  std::vector<char*> arguments{const_cast<char*>(SECOND_COPY), const_cast<char*>(title.c_str()), nullptr};
  std::vector<char*> variables;
  for (std::string& variable : environment) variables.push_back(variable.data());
  variables.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (!errors.empty())
    posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  pid_t copy = 0;
  if (posix_spawn(&copy, SECOND_COPY, &actions, nullptr, arguments.data(), variables.data()) != 0) copy = -1;
  posix_spawn_file_actions_destroy(&actions);
  return copy;
}

int ExitStatusOf(pid_t copy) {
  if (copy <= 0) return -1;
  int status = 0;
  waitpid(copy, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Runs the small program under a title, with the environment given, to its end; its exit status.
int StartAnotherCopy(const std::string& title, std::vector<std::string> environment, const std::string& errors = "") {
  return ExitStatusOf(SpawnAnotherCopy(title, std::move(environment), errors));
}

std::vector<std::string> ThisEnvironment() {
  std::vector<std::string> environment;
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  return environment;
}

std::string Contents(const std::string& path) {
  std::ifstream in(path);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

using StartUpTest = BackendTest;

// Another copy under this process's title, while this process pumps its messages as the game
// does between frames (for ten seconds at most); the copy's exit status.
int StartAnotherCopyWhilePumping(const std::string& errors) {
  const pid_t copy = SpawnAnotherCopy(TitleOfThisProcess(), ThisEnvironment(), errors);
  if (copy <= 0) return -1;
  for (int pump = 0; pump < 1000; ++pump) {
    EXPECT_EQ(PumpMessages(), 0);
    int status = 0;
    if (waitpid(copy, &status, WNOHANG) == copy) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    SDL_Delay(10);
  }
  kill(copy, SIGKILL);
  ExitStatusOf(copy);
  return -1;
}

// The player started the game again while it runs: the second copy has the first raise its
// window and ends at once with status 0, saying nothing; under another title it starts.
TEST_F(StartUpTest, ASecondCopyHasTheFirstRaisedAndEndsQuietly) {
  const int raised_before = sdl_backend::RaiseRequests();
  const std::string errors = PathOf("second copy.txt");
  EXPECT_EQ(StartAnotherCopyWhilePumping(errors), 0);
  EXPECT_EQ(Contents(errors), "");
  EXPECT_EQ(sdl_backend::RaiseRequests(), raised_before + 1);
  EXPECT_EQ(StartAnotherCopy(TitleOfThisProcess() + " other", ThisEnvironment()), 0);
  EXPECT_EQ(sdl_backend::RaiseRequests(), raised_before + 1);
}

// Where the copy holding the name cannot be reached or does not answer, the second says so in
// one line and ends with status 255 (-1), as a start that failed.
TEST_F(StartUpTest, ASecondCopyThatGetsNoAnswerSaysSoInOneLineAndFails) {
  // Another program holding the name on a socket that is bound and nothing more.
  const std::string silent_title = TitleOfThisProcess() + " silent";
  const int silent = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  ASSERT_GE(silent, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, silent_title.data(), silent_title.size());
  ASSERT_EQ(bind(silent, reinterpret_cast<const sockaddr*>(&address),
                 static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + silent_title.size())),
            0);
  struct {
    const char* what;
    std::string title;
    std::string why;
  } const cases[] = {
      {"the name is held, nothing listens", silent_title, "Connection refused"},
      {"the first copy does not pump its messages", TitleOfThisProcess(), "no answer within 2 seconds"},
  };
  const int raised_before = sdl_backend::RaiseRequests();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string errors = PathOf("second copy.txt");
    EXPECT_EQ(StartAnotherCopy(c.title, ThisEnvironment(), errors), 255);
    const std::string said = Contents(errors);
    EXPECT_EQ(said, "volukira: \"" + c.title + "\" is already running but does not answer: " + c.why + "\n");
  }
  close(silent);
  EXPECT_EQ(sdl_backend::RaiseRequests(), raised_before);
}

// What a pause test does once the game stands still.
std::function<void()> while_still;
void OnStandingStill() {
  if (while_still) while_still();
}

// Standing still (paused by P, or with its window in the background), the game still answers a
// second copy and has its window raised, and stands still until the player goes on, as before.
TEST_F(StartUpTest, StandingStillTheGameIsRaisedAndStaysStillUntilThePlayerGoesOn) {
  struct {
    const char* what;
    std::function<void()> stand_still;
    std::function<void()> go_on;
  } const cases[] = {
      {"paused by P", [] { TapKey(SDL_SCANCODE_P); }, [] { TapKey(SDL_SCANCODE_P); }},
      {"in the background", [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); },
       [] { PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const int raised_before = sdl_backend::RaiseRequests();
    int stood_still = 0;
    int copy_status = -1;
    std::atomic<bool> went_on{false};
    std::thread player;
    // Once the game stands still a second copy starts; when it has ended, the player goes on.
    while_still = [&] {
      ++stood_still;
      const pid_t copy = SpawnAnotherCopy(TitleOfThisProcess(), ThisEnvironment());
      player = std::thread([&, copy] {
        copy_status = ExitStatusOf(copy);
        went_on = true;
        c.go_on();
      });
    };
    sdl_backend::WatchPause(OnStandingStill);
    c.stand_still();
    EXPECT_EQ(PumpMessages(), 0);
    EXPECT_TRUE(went_on) << "the game went on before the player did";
    sdl_backend::WatchPause(nullptr);
    while_still = nullptr;
    if (player.joinable()) player.join();
    EXPECT_EQ(stood_still, 1);
    EXPECT_EQ(copy_status, 0);
    EXPECT_EQ(sdl_backend::RaiseRequests(), raised_before + 1);
  }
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
