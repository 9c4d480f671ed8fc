// The real program: its answers to the command line, where it looks for its files, and sessions
// recorded, verified and refused. Each test runs in a network namespace of its own (see
// CMakeLists.txt), so that the copies it starts hold their own one-copy lock.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/data_folder.h"
#include "platform/common/replay_file.h"
#include "replay_test_support.h"

extern char** environ;

namespace {

using platform::Checkpoint;
using platform::EncodeReplay;
using platform::Replay;

// Starts the game with `words` from `folder`; its output goes to files in that folder.
pid_t StartGame(const std::vector<std::string>& words, const std::filesystem::path& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, (folder / "out.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&actions, 2, (folder / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::vector<std::string> all{GAME};
  all.insert(all.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& word : all) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  pid_t child = -1;
  if (posix_spawn(&child, GAME, &actions, nullptr, argv.data(), environ) != 0) child = -1;
  std::filesystem::current_path(before);
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

struct GameRun {
  int status;
  std::string out;
  std::string err;
};

// Runs the game with `words` from `folder` (the dummy drivers come from the test's environment).
// After `seconds`, when given, it is asked to end as when its window is closed.
// Waits (a minute at most) until the process catches SIGTERM, as /proc says (SigCgt), or has ended.
void WaitUntilTheGameCatchesSigterm(pid_t child) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (std::chrono::steady_clock::now() < until) {
    std::ifstream status("/proc/" + std::to_string(child) + "/status");
    std::string line;
    bool catches = false;
    bool found = false;
    while (std::getline(status, line)) {
      if (line.rfind("State:", 0) == 0 && line.find('Z') != std::string::npos) return;  // ended
      if (line.rfind("SigCgt:", 0) != 0) continue;
      found = true;
      catches = (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1)) & 1;
    }
    if (!found || catches) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

GameRun RunGame(const std::vector<std::string>& words, const std::filesystem::path& folder, double seconds = 0) {
  const pid_t child = StartGame(words, folder);
  int status = -1;
  if (child > 0) {
    if (seconds > 0) {
      // Played for `seconds` from the moment the game hears SIGTERM as a player closing the
      // window (SDL catches it once started): on a busy machine the start may take a while.
      WaitUntilTheGameCatchesSigterm(child);
      std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
      kill(child, SIGTERM);
    }
    waitpid(child, &status, 0);
  }
  auto take = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    in.close();
    std::filesystem::remove(path);
    return text;
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, take(folder / "out.txt"), take(folder / "err.txt")};
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("volukira program test " + std::to_string(getpid()));
    std::filesystem::create_directories(folder_ / "run");
    // The games started keep their settings and best run in the test's folder, never the account's.
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  // Where the game runs and writes its output; files the tests make go in the folder above.
  std::filesystem::path Here() const { return folder_ / "run"; }
  std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
  int FilesIn(const std::filesystem::path& folder) const {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder), {}));
  }
  std::filesystem::path folder_;
};

TEST_F(ProgramTest, HelpVersionAndMistakes) {
  const GameRun help = RunGame({"--help"}, Here());
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.out.rfind("Usage: volukira", 0), 0u);
  EXPECT_EQ(help.err, "");

  const GameRun version = RunGame({"--version"}, Here());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "VOLUKIRA! " VOLUKIRA_VERSION "\n");

  const GameRun mistake = RunGame({"--window-size", "3"}, Here());
  EXPECT_EQ(mistake.status, 2);
  EXPECT_EQ(mistake.out, "");
  EXPECT_EQ(mistake.err, "volukira: unknown option '--window-size' (see volukira --help)\n");
}

TEST_F(ProgramTest, WithoutItsFilesTheGameSaysWhereItLookedAndEnds) {
  if (platform::HoldsGameFiles(VOLUKIRA_INSTALL_DATA_DIR)) {
    GTEST_SKIP() << "the game is installed in " VOLUKIRA_INSTALL_DATA_DIR ", so its files are always found";
  }
  // From a folder without the files, with the program where none are either: one line that
  // names the places looked in and the way out, and status 1, before any window.
  const GameRun lost = RunGame({}, Here());
  EXPECT_EQ(lost.status, 1);
  EXPECT_EQ(lost.err.find('\n'), lost.err.size() - 1) << lost.err;
  EXPECT_NE(lost.err.find(Here().string()), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("make install"), std::string::npos) << lost.err;
  EXPECT_NE(lost.err.find("--data"), std::string::npos) << lost.err;

  const GameRun wrong = RunGame({"--data", folder_.string()}, Here());
  EXPECT_EQ(wrong.status, 1);
  EXPECT_NE(wrong.err.find(folder_.string() + "/file"), std::string::npos) << wrong.err;
}

TEST_F(ProgramTest, StartedFromAnotherFolderTheGameFindsItsFilesThroughDataAndStartsQuietly) {
  const GameRun played = RunGame({"--data", SOURCE_DIR}, Here(), 1.0);
  EXPECT_EQ(played.status, 0);
  EXPECT_EQ(played.err, "") << "a normal start says nothing";
  const GameRun verbose = RunGame({"--data", SOURCE_DIR, "--verbose"}, Here(), 1.0);
  EXPECT_EQ(verbose.status, 0);
  EXPECT_NE(verbose.err.find("the game's files are in " SOURCE_DIR), std::string::npos) << verbose.err;
  EXPECT_EQ(verbose.err.find("cannot load"), std::string::npos) << verbose.err;
}

// Run from the build folder, the game reads the catalogues built beside it; none is needed for
// Japanese.
TEST_F(ProgramTest, FromTheBuildFolderTheGameFindsTheCataloguesBuiltBesideIt) {
  const std::string beside = (std::filesystem::path(GAME).parent_path() / "locale").string();
  const GameRun english = RunGame({"--data", SOURCE_DIR, "--lang", "en", "--verbose"}, Here(), 1.0);
  EXPECT_EQ(english.status, 0);
  EXPECT_NE(english.err.find("the game's texts from the catalogue en in " + beside + " (--lang en)\n"),
            std::string::npos)
      << english.err;
  const GameRun japanese = RunGame({"--data", SOURCE_DIR, "--lang", "ja", "--verbose"}, Here(), 1.0);
  EXPECT_NE(japanese.err.find("the game's texts as written, in Japanese (--lang ja"), std::string::npos)
      << japanese.err;
}

TEST_F(ProgramTest, ARecordedSessionVerifiesAsTheSame) {
  const std::string replay = PathOf("title.vkr");
  const GameRun recorded = RunGame({"--data", SOURCE_DIR, "--record", replay}, Here(), 1.5);
  ASSERT_EQ(recorded.status, 0) << recorded.err;
  EXPECT_EQ(recorded.err, "") << "a recording says nothing";
  ASSERT_TRUE(std::filesystem::exists(replay));
  // Only the replay itself is written: no temporary file is left beside it.
  EXPECT_EQ(FilesIn(folder_), 2);

  const GameRun verified = RunGame({"--data", SOURCE_DIR, "--verify", replay}, Here());
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_EQ(verified.out, replay + ": 2 frames played, the same\n");
}

TEST_F(ProgramTest, ADifferenceIsNamedByItsSecondAndWhat) {
  // A committed whole run, with one checkpoint changed: as if the game had played otherwise.
  std::string error;
  std::optional<Replay> run = platform::ReadReplayFile(REPLAYS_DIR "/standing-still.vkr", error);
  ASSERT_TRUE(run) << error;
  ASSERT_GT(run->checkpoints.size(), 12u);
  Checkpoint& twelfth = run->checkpoints[11];
  twelfth.soul_count += 1;
  twelfth.digest ^= 1;
  const std::string changed = PathOf("changed.vkr");
  replay_test::Save(changed, EncodeReplay(*run));

  const GameRun verified = RunGame({"--data", SOURCE_DIR, "--verify", changed}, Here());
  EXPECT_EQ(verified.status, 1);
  const std::string souls =
      "souls " + std::to_string(twelfth.soul_count - 1) + ", recorded " + std::to_string(twelfth.soul_count);
  EXPECT_NE(verified.out.find("differs from second 12 of play on: " + souls +
                              ", the calls into the platform differ (digest)"),
            std::string::npos)
      << verified.out;
  EXPECT_EQ(verified.out.find('\n'), verified.out.size() - 1) << "one line";
}

// A session whose calls differ (another sound played, a sprite drawn elsewhere) with the run's
// counters the same is a difference too: the digest alone tells it.
TEST_F(ProgramTest, CallsThatDifferWithTheSameCountersAreADifference) {
  std::string error;
  std::optional<Replay> run = platform::ReadReplayFile(REPLAYS_DIR "/standing-still.vkr", error);
  ASSERT_TRUE(run) << error;
  ASSERT_GT(run->checkpoints.size(), 30u);
  run->checkpoints[29].digest ^= 0x100;
  const std::string changed = PathOf("calls.vkr");
  replay_test::Save(changed, EncodeReplay(*run));

  const GameRun verified = RunGame({"--data", SOURCE_DIR, "--verify", changed}, Here());
  EXPECT_EQ(verified.status, 1);
  EXPECT_NE(verified.out.find("differs from second 30 of play on: the calls into the platform differ (digest)\n"),
            std::string::npos)
      << verified.out;
}

// Closing the window while a replay is watched ends the game at once, as in play: the player
// does not wait out the recording (over two minutes of it here).
TEST_F(ProgramTest, ClosingTheWindowWhileWatchingAReplayEndsTheGame) {
  const auto start = std::chrono::steady_clock::now();
  const GameRun watched = RunGame({"--data", SOURCE_DIR, "--replay", REPLAYS_DIR "/wide-movement.vkr"}, Here(), 2.0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_EQ(watched.status, 0) << watched.err;
  EXPECT_LT(seconds, 30.0) << "the game went on after its window was closed";
  EXPECT_EQ(watched.err, "") << "a replay watched in part is not compared";
}

// At its end a watched replay waits for the player (Return, or closing the window) rather than
// closing by itself. This recording ends at the title's second pump, with the window closed.
TEST_F(ProgramTest, AWatchedReplayWaitsAtItsEnd) {
  platform::Replay short_one;
  short_one.game_version = VOLUKIRA_VERSION;
  short_one.seed = 7;
  short_one.runs = {{0, 1}, {platform::pump_state::kClosed, 1}};
  short_one.pump_count = 2;
  short_one.checkpoints = {{1, 0, 0, 0}};
  const std::string file = PathOf("short.vkr");
  replay_test::Save(file, EncodeReplay(short_one));
  const pid_t child = StartGame({"--data", SOURCE_DIR, "--replay", file}, Here());
  ASSERT_GT(child, 0);
  std::this_thread::sleep_for(std::chrono::seconds(3));
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, WNOHANG), 0) << "the game closed by itself at the replay's end";
  kill(child, SIGTERM);  // as when the player closes the window
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// Verifying a replay writes nothing of the player's: no settings, no best run.
TEST_F(ProgramTest, VerifyingWritesNothingOfThePlayers) {
  const GameRun verified =
      RunGame({"--data", SOURCE_DIR, "--verify", REPLAYS_DIR "/two-runs.vkr", "--volume", "30"}, Here());
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "config"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "data"));
}

TEST_F(ProgramTest, AnUnusableReplayIsOneLineAndStatus2) {
  const std::string truncated = PathOf("cut.vkr");
  std::vector<std::uint8_t> bytes = EncodeReplay(replay_test::SmallReplay());
  bytes.resize(20);
  replay_test::Save(truncated, bytes);
  for (const char* mode : {"--verify", "--replay"}) {
    SCOPED_TRACE(mode);
    const GameRun cut = RunGame({"--data", SOURCE_DIR, mode, truncated}, Here());
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err, "volukira: cannot use the replay " + truncated + ": cut short\n");
    const GameRun missing = RunGame({"--data", SOURCE_DIR, mode, PathOf("missing.vkr")}, Here());
    EXPECT_EQ(missing.status, 2);
    EXPECT_NE(missing.err.find("No such file"), std::string::npos) << missing.err;
  }
}

TEST_F(ProgramTest, AReplayThatCannotBeWrittenIsOneLineAndTheGamePlaysOn) {
  const std::string nowhere = PathOf("no such folder/run.vkr");
  const GameRun played = RunGame({"--data", SOURCE_DIR, "--record", nowhere}, Here(), 1.0);
  EXPECT_EQ(played.status, 0);
  EXPECT_EQ(played.err,
            "volukira: cannot record into " + nowhere + ": No such file or directory; the game plays unrecorded\n");
  EXPECT_EQ(FilesIn(folder_), 1);
}

// Waits (ten seconds at most) until the game started into `folder` has said `words` on its
// standard error.
bool SaidWithin(const std::filesystem::path& folder, const std::string& words) {
  for (int tenth = 0; tenth < 100; ++tenth) {
    std::ifstream in(folder / "err.txt");
    const std::string said((std::istreambuf_iterator<char>(in)), {});
    if (said.find(words) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

// Ends a game started with StartGame as when its window is closed; what it said.
GameRun EndGame(pid_t game, const std::filesystem::path& folder) {
  kill(game, SIGTERM);
  int status = 0;
  waitpid(game, &status, 0);
  auto take = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), {});
  };
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, take(folder / "out.txt"), take(folder / "err.txt")};
}

// A game being played, started from `folder` (made for it) with --verbose: its process once it
// has started (its font said), or -1.
pid_t StartPlaying(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const pid_t playing = StartGame({"--data", SOURCE_DIR, "--verbose"}, folder);
  if (playing > 0 && SaidWithin(folder, "volukira: font ")) return playing;
  if (playing > 0) EndGame(playing, folder);
  return -1;
}

int Occurrences(const std::string& text, const std::string& words) {
  int found = 0;
  for (std::size_t at = text.find(words); at != std::string::npos; at = text.find(words, at + 1)) ++found;
  return found;
}

// The one-copy rule is for the window: a verification runs beside a game being played.
TEST_F(ProgramTest, VerifyingRunsBesideAGameBeingPlayed) {
  const std::filesystem::path playing_folder = folder_ / "playing";
  const pid_t playing = StartPlaying(playing_folder);
  ASSERT_GT(playing, 0) << "the game to be played did not start";
  const GameRun verified = RunGame({"--data", SOURCE_DIR, "--verify", REPLAYS_DIR "/closed-mid-run.vkr"}, Here());
  const GameRun played = EndGame(playing, playing_folder);
  EXPECT_EQ(played.status, 0) << played.err;
  EXPECT_EQ(verified.status, 0) << verified.out << verified.err;
  EXPECT_NE(verified.out.find("the same"), std::string::npos) << verified.out;
}

// The player starts the game again while it runs (the menu entry clicked twice): the second
// copy has the first raise its window and ends at once with status 0, without a window, a file
// or a word; with --verbose it says what it did, in one line.
TEST_F(ProgramTest, ASecondCopyHasTheFirstRaisedAndEndsQuietly) {
  const std::filesystem::path playing_folder = folder_ / "playing";
  const pid_t playing = StartPlaying(playing_folder);
  ASSERT_GT(playing, 0) << "the first copy did not start";
  const GameRun second = RunGame({"--data", SOURCE_DIR, "--record", PathOf("second.vkr")}, Here());
  const GameRun verbose = RunGame({"--data", SOURCE_DIR, "--verbose"}, Here());
  const GameRun first = EndGame(playing, playing_folder);
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_EQ(second.out, "");
  EXPECT_EQ(FilesIn(folder_), 2) << "the second copy recorded nothing";
  EXPECT_EQ(FilesIn(Here()), 0);
  EXPECT_EQ(verbose.status, 0) << verbose.err;
  EXPECT_NE(verbose.err.find("volukira: \"VOLUKIRA!\" is already running: its window was raised\n"), std::string::npos)
      << verbose.err;
  EXPECT_EQ(verbose.err.find("renderer"), std::string::npos) << "the second copy opened a window: " << verbose.err;
  EXPECT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(Occurrences(first.err, "the window was raised by a second copy of the game\n"), 2) << first.err;
}

// Another program holds the game's name and does not answer (here a socket bound under it,
// listening or not): the second copy says so in one line and ends with status 255.
TEST_F(ProgramTest, ASecondCopyThatGetsNoAnswerSaysSoInOneLineAndEnds255) {
  for (const bool listening : {false, true}) {
    SCOPED_TRACE(listening ? "listening, never answering" : "bound only");
    const int holder = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(holder, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string name = "VOLUKIRA!";
    std::memcpy(address.sun_path + 1, name.data(), name.size());
    ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&address),
                   static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())),
              0);
    if (listening) {
      ASSERT_EQ(listen(holder, 4), 0);
    }
    const GameRun second = RunGame({"--data", SOURCE_DIR, "--record", PathOf("second.vkr")}, Here());
    close(holder);
    EXPECT_EQ(second.status, 255);
    EXPECT_EQ(second.err, std::string("volukira: \"VOLUKIRA!\" is already running but does not answer: ") +
                              (listening ? "no answer within 2 seconds" : "Connection refused") + "\n");
    EXPECT_EQ(FilesIn(folder_), 1) << "nothing was recorded";
  }
}

// A --scale with no room on the desktop (SDL's dummy one is 1024 x 768) opens the window at what
// fits; --verbose says so in one line.
TEST_F(ProgramTest, AScaleLargerThanTheDesktopIsSaidWithVerbose) {
  const GameRun quiet = RunGame({"--data", SOURCE_DIR, "--scale", "3"}, Here(), 1.0);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.err, "");
  const GameRun verbose = RunGame({"--data", SOURCE_DIR, "--scale", "3", "--verbose"}, Here(), 1.0);
  EXPECT_EQ(verbose.status, 0);
  EXPECT_EQ(Occurrences(verbose.err, "--scale 3 does not fit"), 1) << verbose.err;
  EXPECT_NE(verbose.err.find("--scale 3 does not fit the desktop's usable 1024 x 768: the window opens at 640 x 640\n"),
            std::string::npos)
      << verbose.err;
  const GameRun fitting = RunGame({"--data", SOURCE_DIR, "--scale", "1", "--verbose"}, Here(), 1.0);
  EXPECT_EQ(fitting.err.find("--scale"), std::string::npos) << fitting.err;
}

}  // namespace
