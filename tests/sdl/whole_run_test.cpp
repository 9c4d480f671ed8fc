// The whole game in this process, unpaced on SDL's dummy drivers, played as a player would
// (keys pushed from a second thread): a run played live is kept among the best runs with its
// replay, and that replay, recorded with the pause, Escape and the options screen used mid-run,
// verifies as the same with the real program. With a board in the settings (volukira-board,
// started here on 127.0.0.1), the ending offers the run, S sends it, and the ending shows the rank
// the board gave it; the board keeps it with the souls the game counted, and the session recorded
// meanwhile verifies as the same.
#include <SDL.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "flow/game_main.h"
#include "flow/screens.h"
#include "platform/common/best_runs.h"
#include "platform/common/language.h"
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

// The lines a command wrote on its standard output.
std::string Output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char line[512];
    while (std::fgets(line, sizeof line, pipe)) out += line;
    pclose(pipe);
  }
  return out;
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

// What the window showed about the board each time the game was paused (P): taken by the game's
// own thread, which alone draws. With VOLUKIRA_SCREENSHOTS set, the window is saved there too.
std::vector<std::string> board_lines_at_pauses;
std::atomic<int> pauses_shown{0};
void TakeBoardLine() {
  board_lines_at_pauses.push_back(sdl_backend::BoardLineShown());
  const char* folder = std::getenv("VOLUKIRA_SCREENSHOTS");
  if (!folder) {
    ++pauses_shown;
    return;
  }
  sdl_backend::WindowPicture picture = sdl_backend::ReadWindow();
  if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(picture.pixels.data(), picture.width, picture.height,
                                                                32, picture.width * 4, SDL_PIXELFORMAT_RGB888)) {
    const std::string path = std::string(folder) + "/" + testing::UnitTest::GetInstance()->current_test_info()->name() +
                             "-pause-" + std::to_string(board_lines_at_pauses.size()) + ".bmp";
    SDL_SaveBMP(surface, path.c_str());
    SDL_FreeSurface(surface);
  }
  ++pauses_shown;
}

// Starts the platform as the program does with these words after "volukira --data SOURCE_DIR",
// the player's folders in `folder`, the game watched, and the frames unpaced.
void StartTheGame(const std::filesystem::path& folder, std::vector<std::string> words) {
  setenv("XDG_CONFIG_HOME", (folder / "config").c_str(), 1);
  setenv("XDG_DATA_HOME", (folder / "data").c_str(), 1);
  words.insert(words.begin(), {"volukira", "--data", SOURCE_DIR});
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  ASSERT_EQ(platform::StartFromCommandLine(static_cast<int>(words.size()), argv.data()), std::nullopt);
  platform::SetCatalogueFolders({CATALOGUE_DIR});  // the catalogues built beside the tests
  platform::GameWatch watch;
  watch.frame_count = &game.frame_count;
  watch.soul_count = &game.soul_count;
  watch.last_frame_of_run = kLastFrameOfRun;
  watch.title_music = kTitleMusic;
  platform::WatchGame(watch);
  sdl_backend::SetFramePacing(false);
  sdl_backend::WatchPause(TakeBoardLine);
}

// P, and a wait until the game shows the pause (and TakeBoardLine has read it), at most 30 s; then
// P again when `on_again`.
void PauseOnce(bool on_again) {
  const int before = pauses_shown;
  Tap(SDL_SCANCODE_P);
  for (int tenth = 0; tenth < 300 && !game_over && pauses_shown == before; ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  if (on_again) Tap(SDL_SCANCODE_P);
}

// The window closed, as a player closes it.
void CloseTheWindow() {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
}

// The game played in this thread until it ends, the player's moves made from another; its exit
// status.
int PlayWith(const std::function<void()>& player_moves) {
  std::thread player(player_moves);
  const int status = platform::ExitStatusAfter(GameMain());
  game_over = true;
  player.join();
  sdl_backend::WatchPause(nullptr);
  return status;
}

// Waits until the window is there (events pushed before SDL starts are lost), for at most a minute.
void WaitForTheWindow() {
  for (int tenth = 0; tenth < 600 && !game_over && !SDL_WasInit(SDL_INIT_VIDEO); ++tenth) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
}

// Waits until a run is kept in the best runs' folder (at the ending's first pump), for at most three
// minutes; whether one is.
bool RunKept(const std::filesystem::path& kept) {
  for (int tenth = 0; tenth < 1800 && !game_over; ++tenth) {
    std::error_code error;
    if (std::filesystem::is_directory(kept, error) && !std::filesystem::is_empty(kept, error)) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

TEST(WholeRunTest, ARunPlayedLiveIsKeptWithItsReplayWhichVerifiesTheSameWithThePauseAndOptionsMidRun) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volukira whole run " + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  ASSERT_NO_FATAL_FAILURE(StartTheGame(folder, {}));

  const std::filesystem::path kept = folder / "data" / "volukira" / "best-runs";
  std::atomic<bool> played_through{false};
  const int status = PlayWith([&] {
    // Return held, through the title and the instructions, and again after the run.
    WaitForTheWindow();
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
    played_through = RunKept(kept);
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Tap(SDL_SCANCODE_S);  // without a board: nothing is sent, nothing said
    PauseOnce(false);
    CloseTheWindow();
  });
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(played_through);
  ASSERT_FALSE(board_lines_at_pauses.empty());
  EXPECT_EQ(board_lines_at_pauses.back(), "") << "the ending says nothing of boards without one";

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

// volukira-board on 127.0.0.1, a port of its choosing, with a SQLite file in `folder`; stopped
// when this goes.
class Board {
 public:
  explicit Board(const std::filesystem::path& folder) : database_((folder / "board.sqlite").string()) {
    const std::string command = "sh -c 'echo $$; exec \"" BOARD "\" --listen 127.0.0.1:0 --db \"sqlite:" + database_ +
                                "\" --data \"" SOURCE_DIR "\" 2>\"" + (folder / "board.log").string() + "\"'";
    pipe_ = popen(command.c_str(), "r");
    char line[512];
    if (pipe_ && std::fgets(line, sizeof line, pipe_)) pid_ = std::atoi(line);
    if (pipe_ && std::fgets(line, sizeof line, pipe_)) {
      const std::string said = line;
      const std::size_t at = said.find("listening on ");
      if (at != std::string::npos) url_ = said.substr(at + 13, said.find(' ', at + 13) - at - 13);
    }
  }
  ~Board() {
    if (pid_ > 0) kill(pid_, SIGTERM);
    if (pipe_) pclose(pipe_);
  }
  const std::string& Url() const { return url_; }
  // The runs it keeps: "name|souls" a line.
  std::string Runs() const {
    return Output("sqlite3 \"" + database_ + "\" 'SELECT name, souls FROM runs ORDER BY id'");
  }

 private:
  std::string database_;
  FILE* pipe_ = nullptr;
  int pid_ = 0;
  std::string url_;
};

TEST(WholeRunTest, TheEndingSendsTheRunToABoardAndShowsItsRank) {
  if (std::string(BOARD).empty()) GTEST_SKIP() << "built without volukira-board";
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("volukira run sent " + std::to_string(::getpid()));
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "config" / "volukira");
  const Board board(folder);
  ASSERT_FALSE(board.Url().empty()) << "the board did not start";
  std::ofstream(folder / "config" / "volukira" / "settings.toml")
      << "[board]\naddress = \"" << board.Url() << "\"\nname = \"Whole Run\"\n";
  const std::string session = (folder / "session.vkr").string();
  ASSERT_NO_FATAL_FAILURE(StartTheGame(folder, {"--lang", "en", "--record", session}));

  const std::filesystem::path kept = folder / "data" / "volukira" / "best-runs";
  std::atomic<bool> sent{false};
  std::string runs_on_board;
  const int status = PlayWith([&] {
    WaitForTheWindow();
    Push(SDL_SCANCODE_RETURN, true);  // through the title and the instructions
    if (PlayedPast(10)) Push(SDL_SCANCODE_RETURN, false);
    if (PlayedPast(600)) Push(SDL_SCANCODE_SPACE, true);
    if (PlayedPast(3000)) Push(SDL_SCANCODE_SPACE, false);
    // The ending: its run is kept among the best runs at its first pump, and offered to the board.
    RunKept(kept);
    PauseOnce(true);  // paused on the ending, then on again: its offer read
    Tap(SDL_SCANCODE_S);
    for (int tenth = 0; tenth < 1200 && !game_over && runs_on_board.empty(); ++tenth) {
      runs_on_board = board.Runs();
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    sent = !runs_on_board.empty();
    // Once the answer has come to the game, the ending is paused on, and its line read.
    for (int tenth = 0; tenth < 300 && !game_over && sdl_backend::BoardAnswersCome() == 0; ++tenth) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    PauseOnce(false);
    CloseTheWindow();
  });
  EXPECT_EQ(status, 0);
  ASSERT_TRUE(sent) << "the board kept no run";

  std::vector<std::string> problems;
  platform::BestRuns runs;
  runs.Load(kept.string(), problems);
  ASSERT_EQ(runs.Runs().size(), 1u);
  EXPECT_EQ(runs_on_board, "Whole Run|" + std::to_string(runs.Runs().front().souls) + "\n")
      << "the board keeps the run with the souls the game counted";
  EXPECT_EQ(board_lines_at_pauses,
            (std::vector<std::string>{"S: send this run to the board", "Sent: rank 1 on the board"}))
      << "the ending's line before and after S";
  const std::string verified = Verified(session);
  EXPECT_NE(verified.find("frames played, the same"), std::string::npos)
      << "the session in which the run was sent: " << verified;
  std::filesystem::remove_all(folder);
}

}  // namespace
