// The ten best runs kept with their replays: ranked by souls, the earlier run first among equals,
// the worst pushed out by a better one, and a file that is no kept run left alone.
#include "platform/common/best_runs.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/common/replay_file.h"
#include "replay_test_support.h"

namespace {

using platform::BestRuns;
using platform::KeptRun;

// A replay whose run ended with `souls`.
std::vector<std::uint8_t> ReplayOf(int souls) {
  platform::Replay replay = replay_test::SmallReplay();
  // Load has only the files to go by, so the last checkpoint must hold the same number the test
  // passes to Offer. Otherwise the list read again would differ from the one in memory.
  replay.checkpoints.back().soul_count = souls;
  return platform::EncodeReplay(replay);
}

// Takes a minute from 0 to 59 and pads it to two digits, so that the stamp has the form
// RunFileName turns into a file name. Different minutes give different names.
std::string Played(int minute) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "2026-12-14 10:%02d:00", minute);
  return stamp;
}

// The folder's name holds the process id, so test programs running side by side do not meet, and
// it is emptied before and after each test. SetUp does not create it: Load has to accept a missing
// folder without a problem, and Offer has to make it.
class BestRunsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("volukira best runs " + std::to_string(getpid()));
    std::filesystem::remove_all(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::vector<int> SoulsOf(const BestRuns& runs) const {
    std::vector<int> souls;
    for (const KeptRun& run : runs.Runs()) souls.push_back(run.souls);
    return souls;
  }
  // Reads the folder into a fresh object, as a new start of the game would, so what it returns
  // comes from the files alone.
  BestRuns Reloaded(std::vector<std::string>& problems) const {
    BestRuns again;
    again.Load(folder_.string(), problems);
    return again;
  }
  std::filesystem::path folder_;
};

TEST_F(BestRunsTest, TheEleventhRunPushesOutTheWorstAndItsReplayGoes) {
  BestRuns runs;
  std::vector<std::string> problems;
  runs.Load(folder_.string(), problems);
  std::string error;
  // Offer returns the run's place as an optional. These runs come in rising order and so take
  // place 0 each time, which still counts as true because the optional holds a value.
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(runs.Offer(10 + i, Played(i), ReplayOf(10 + i), error)) << error;
  ASSERT_EQ(runs.Runs().size(), 10u);
  // Copied now, because the entry leaves the list when the better run comes in.
  const std::string worst = runs.Runs().back().path;
  EXPECT_EQ(runs.Runs().back().souls, 10);
  EXPECT_TRUE(std::filesystem::exists(worst));
  // Not better than the tenth: not kept.
  EXPECT_FALSE(runs.Offer(10, Played(30), ReplayOf(10), error));
  EXPECT_FALSE(runs.Offer(3, Played(31), ReplayOf(3), error));
  // Not being good enough is no error: Offer returns nothing and leaves the text empty.
  EXPECT_EQ(error, "");
  // Better: kept in its place (after the run as good, played before it), and the tenth's replay goes.
  EXPECT_EQ(runs.Offer(15, Played(32), ReplayOf(15), error), std::optional<std::size_t>(5));
  // The runs of 19, 18, 17, 16 and the earlier 15 stand before the new one, which puts it at index
  // 5; the run of 10 falls off the end.
  EXPECT_EQ(SoulsOf(runs), (std::vector<int>{19, 18, 17, 16, 15, 15, 14, 13, 12, 11}));
  EXPECT_FALSE(std::filesystem::exists(worst));
  // Counts every entry in the folder, so a leftover of any kind would show as an eleventh.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_), {}), 10);
  // As read again at the next start.
  EXPECT_EQ(SoulsOf(Reloaded(problems)), SoulsOf(runs));
  EXPECT_TRUE(problems.empty());
}

TEST_F(BestRunsTest, ATieKeepsTheEarlierRunFirst) {
  BestRuns runs;
  std::vector<std::string> problems;
  runs.Load(folder_.string(), problems);
  std::string error;
  ASSERT_TRUE(runs.Offer(20, Played(5), ReplayOf(20), error));
  ASSERT_TRUE(runs.Offer(20, Played(7), ReplayOf(20), error));
  ASSERT_TRUE(runs.Offer(20, Played(7), ReplayOf(20), error)) << "a second run in the same second";
  ASSERT_EQ(runs.Runs().size(), 3u);
  EXPECT_EQ(runs.Runs()[0].played, Played(5));
  EXPECT_EQ(runs.Runs()[1].played, Played(7));
  // Two runs of the same second would have the same file name; the paths must differ or one replay
  // would overwrite the other.
  EXPECT_NE(runs.Runs()[1].path, runs.Runs()[2].path);
  const BestRuns again = Reloaded(problems);
  ASSERT_EQ(again.Runs().size(), 3u);
  // The stamps of the last two are equal, so their order after loading has to come from something
  // else in the file names.
  for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(again.Runs()[i].path, runs.Runs()[i].path);
  // Full of equals, a run as good as them all is not kept.
  for (int i = 0; i < 7; ++i) ASSERT_TRUE(runs.Offer(20, Played(10 + i), ReplayOf(20), error));
  // Three runs and then seven make ten. An equal run ranks after those already there, which would
  // be eleventh place.
  EXPECT_FALSE(runs.Offer(20, Played(40), ReplayOf(20), error));
  EXPECT_EQ(runs.Runs().front().played, Played(5));
}

TEST_F(BestRunsTest, ADamagedOrForeignFileIsSkippedInOneLineAndLeftWhereItIs) {
  std::string error;
  {
    BestRuns runs;
    std::vector<std::string> problems;
    runs.Load(folder_.string(), problems);
    ASSERT_TRUE(runs.Offer(30, Played(1), ReplayOf(30), error));
    ASSERT_TRUE(runs.Offer(40, Played(2), ReplayOf(40), error));
  }
  std::vector<std::uint8_t> damaged = ReplayOf(50);
  // Flipping all the bits of a byte is certain to change it, whatever its value was.
  damaged[20] ^= 0xFF;
  // Saved under a proper run's name, so that it is refused for its contents and not for its name.
  replay_test::Save((folder_ / platform::RunFileName(Played(3))).string(), damaged);
  replay_test::Save((folder_ / "notes.txt").string(), {'h', 'i'});
  std::vector<std::string> problems;
  const BestRuns runs = Reloaded(problems);
  EXPECT_EQ(SoulsOf(runs), (std::vector<int>{40, 30}));
  ASSERT_EQ(problems.size(), 2u);
  for (const std::string& problem : problems) EXPECT_EQ(problem.find('\n'), std::string::npos) << problem;
  // The problems come in the order of the file names, "2026..." before "notes.txt", and not in
  // whatever order the system lists the folder.
  EXPECT_NE(problems[0].find(platform::RunFileName(Played(3))), std::string::npos) << problems[0];
  EXPECT_NE(problems[0].find("damaged"), std::string::npos) << problems[0];
  EXPECT_NE(problems[1].find("notes.txt"), std::string::npos) << problems[1];
  EXPECT_TRUE(std::filesystem::exists(folder_ / "notes.txt"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / platform::RunFileName(Played(3))));
}

// The "-2" of a second run in the same second is dropped when the time is read, so both names give
// the same time. A dash with no number after it is refused, and so is a leading dot.
TEST(BestRunFileNames, TheDayAndTimeGoBothWays) {
  struct Case {
    const char* name;
    const char* played;  // null: not a kept run's name
  };
  const Case cases[] = {
      {"2026-12-14_19-45-02.vkr", "2026-12-14 19:45:02"},
      {"2026-12-14_19-45-02-2.vkr", "2026-12-14 19:45:02"},
      {"2026-12-14_19-45-02-.vkr", nullptr},
      {"2026-12-14_19-45-02.txt", nullptr},
      {"2026-12-14 19-45-02.vkr", nullptr},
      {"best.toml", nullptr},
      {".2026-12-14_19-45-02.vkr", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> played = platform::PlayedFromFileName(c.name);
    if (c.played) {
      EXPECT_EQ(played, std::optional<std::string>(c.played)) << c.name;
    } else {
      EXPECT_EQ(played, std::nullopt) << c.name;
    }
  }
  EXPECT_EQ(platform::RunFileName("2026-12-14 19:45:02"), "2026-12-14_19-45-02.vkr");
}

}  // namespace
