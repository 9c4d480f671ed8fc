// The whole game in this process, unpaced on SDL's dummy drivers, played as a player would
// (keys pushed from a second thread): a run played live is kept among the best runs with its
// replay, and that replay, recorded with the pause, Escape and the options screen used mid-run,
// verifies as the same with the real program.
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "flow/game_main.h"
#include "flow/screens.h"
#include "platform/common/best_runs.h"
#include "platform/common/replay_file.h"
#include "platform/common/session.h"
#include "platform/common/settings.h"
#include "platform/common/start_up.h"
#include "platform/sdl/test_access.h"
#include "state/game_state.h"

namespace {

void Push(SDL_Scancode code, bool down) {
  SDL_Event event{};
  event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  event.key.keysym.scancode = code;
  event.key.keysym.sym = SDL_GetKeyFromScancode(code);
  SDL_PushEvent(&event);
}

void Tap(SDL_Scancode code) {
  Push(code, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
  Push(code, false);
  std::this_thread::sleep_for(std::chrono::milliseconds(80));
}

std::atomic<bool> game_over{false};

std::int32_t FrameOfPlay() { return __atomic_load_n(&game.frame_count, __ATOMIC_RELAXED); }

// Waits until the game has played past `frame`, for at most a minute.
bool PlayedPast(std::int32_t frame) {
  for (int tenth = 0; tenth < 600 && !game_over; ++tenth) {
    if (FrameOfPlay() > frame) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

std::string Verified(const std::string& replay) {
  const std::string command = "\"" GAME "\" --verify \"" + replay + "\" --data \"" SOURCE_DIR "\" 2>&1";
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    if (pclose(pipe) != 0) out += " (exit status not 0)";
  }
  return out;
}

TEST(WholeRunTest, ARunPlayedLiveIsKeptWithItsReplayWhichVerifiesTheSameWithThePauseAndOptionsMidRun) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volukira whole run " + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  std::string program = "volukira";
  std::string data = "--data";
  std::string source = SOURCE_DIR;
  char* argv[] = {program.data(), data.data(), source.data(), nullptr};
  ASSERT_EQ(platform::StartFromCommandLine(3, argv), std::nullopt);
  platform::GameWatch watch;
  watch.frame_count = &game.frame_count;
  watch.soul_count = &game.soul_count;
  watch.last_frame_of_run = kLastFrameOfRun;
  watch.title_music = kTitleMusic;
  platform::WatchGame(watch);
  sdl_backend::SetFramePacing(false);

  const std::filesystem::path kept = folder / "data" / "volukira" / "best-runs";
  std::atomic<bool> played_through{false};
  std::thread player([&] {
    // Once the window is there (events pushed before SDL starts are lost): Return held, through
    // the title and the instructions, and again after the run.
    for (int tenth = 0; tenth < 600 && !game_over && !SDL_WasInit(SDL_INIT_VIDEO); ++tenth) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    Push(SDL_SCANCODE_RETURN, true);
    if (PlayedPast(600)) Push(SDL_SCANCODE_SPACE, true);
    if (PlayedPast(1500)) {
      Tap(SDL_SCANCODE_P);  // paused, then the options over the pause: the volume down, closed
      Tap(SDL_SCANCODE_O);
      Tap(SDL_SCANCODE_LEFT);
      Tap(SDL_SCANCODE_ESCAPE);
      Tap(SDL_SCANCODE_P);
    }
    if (PlayedPast(2500)) {
      Push(SDL_SCANCODE_SPACE, false);
      Tap(SDL_SCANCODE_O);  // in play, O pauses and opens the options
      Tap(SDL_SCANCODE_ESCAPE);
      Tap(SDL_SCANCODE_ESCAPE);  // the pause picture: Escape goes on
    }
    if (PlayedPast(4000)) {
      Tap(SDL_SCANCODE_ESCAPE);  // Escape in play pauses
      Tap(SDL_SCANCODE_ESCAPE);
    }
    // Once the run is kept, the window closes (in the next run, or at most a few minutes on).
    for (int tenth = 0; tenth < 1800 && !game_over; ++tenth) {
      std::error_code error;
      if (std::filesystem::is_directory(kept, error) && !std::filesystem::is_empty(kept, error)) {
        played_through = true;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  });
  const int status = platform::ExitStatusAfter(GameMain());
  game_over = true;
  player.join();
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(played_through);

  std::vector<std::string> problems;
  platform::BestRuns runs;
  runs.Load(kept.string(), problems);
  EXPECT_TRUE(problems.empty());
  ASSERT_EQ(runs.Runs().size(), 1u) << "the one run played through";
  EXPECT_EQ(platform::CurrentSettings().volume, 90) << "the options were used";
  const platform::KeptRun& run = runs.Runs().front();
  std::string error;
  const std::optional<platform::Replay> replay = platform::ReadReplayFile(run.path, error);
  ASSERT_TRUE(replay) << error;
  EXPECT_EQ(replay->checkpoints.back().frame_count, kLastFrameOfRun + 1);
  EXPECT_EQ(replay->checkpoints.back().soul_count, run.souls);
  EXPECT_EQ(platform::EncodeReplay(*replay), platform::FinishedRunReplay()) << "the run just finished";
  const std::string verified = Verified(run.path);
  EXPECT_NE(verified.find("frames played, the same"), std::string::npos) << verified;
  // Verifying keeps nothing: the best runs are as they were.
  runs.Load(kept.string(), problems);
  EXPECT_EQ(runs.Runs().size(), 1u);
  std::filesystem::remove_all(folder);
}

}  // namespace
