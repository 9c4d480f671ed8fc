// What Linux does its own way: where the game's files and catalogues are looked for, and a
// file written whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/common/language.h"
#include "platform/os/files.h"
#include "platform/os/places.h"

namespace {

TEST(PlacesTest, TheGamesFilesAreLookedForInTheWorkingDirectoryTheExecutablesFolderTheShareBesideItAndThePrefix) {
  const std::vector<std::string> places = platform::DataFolderPlaces("/opt/games/bin");
  ASSERT_EQ(places.size(), 4u);
  EXPECT_EQ(places[0], std::filesystem::current_path().string());
  EXPECT_EQ(places[1], "/opt/games/bin");
  EXPECT_EQ(places[2], "/opt/games/share/volukira");
  EXPECT_EQ(places[3], VOLUKIRA_INSTALL_DATA_DIR);
}

TEST(PlacesTest, CataloguesAreLookedForBesideTheProgramBesideTheDataAndInThePrefix) {
  const std::vector<std::string> places = platform::CatalogueFolders("/opt/games/share/volukira", "/opt/games/bin");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], "/opt/games/bin/locale");
  EXPECT_EQ(places[1], "/opt/games/share/locale");
  EXPECT_EQ(places[2], VOLUKIRA_INSTALL_LOCALE_DIR);

  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("volukira catalogues " + std::to_string(getpid()));
  std::filesystem::create_directories(root / "empty" / "en" / "LC_MESSAGES");
  std::filesystem::create_directories(root / "held" / "en" / "LC_MESSAGES");
  std::ofstream(root / "held" / "en" / "LC_MESSAGES" / "volukira.mo") << "x";
  EXPECT_FALSE(platform::HoldsCatalogues((root / "empty").string()));
  EXPECT_FALSE(platform::HoldsCatalogues((root / "missing").string()));
  EXPECT_TRUE(platform::HoldsCatalogues((root / "held").string()));
  std::filesystem::remove_all(root);
}

// A temporary folder of the test's own.
class WholeFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() / ("volukira whole file " + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override {
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder_);
  }
  std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  int FilesInFolder() { return static_cast<int>(std::distance(std::filesystem::directory_iterator(folder_), {})); }
  std::filesystem::path folder_;
};

TEST_F(WholeFileTest, TheNewBytesReplaceTheOldAndNothingElseIsLeft) {
  const std::filesystem::path target = folder_ / "settings.ini";
  std::ofstream(target) << "old and longer";
  std::string error;
  ASSERT_TRUE(platform::WriteFileWhole(target.string(), {'n', 'e', 'w'}, error)) << error;
  EXPECT_EQ(Read(target), "new");
  EXPECT_EQ(FilesInFolder(), 1) << "no temporary file left behind";
  // Readable by others as any file the player saves (within the umask).
  const mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(static_cast<mode_t>(std::filesystem::status(target).permissions()), 0666 & ~mask);
}

TEST_F(WholeFileTest, UntilFinishedTheOldFileStandsAndAnAbandonedOneLeavesNothing) {
  const std::filesystem::path target = folder_ / "run.vkr";
  std::ofstream(target) << "old";
  platform::WholeFile file;
  std::string error;
  ASSERT_TRUE(platform::BeginWholeFile(file, target.string(), error)) << error;
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(FilesInFolder(), 2);
  platform::AbandonWholeFile(file);
  EXPECT_EQ(Read(target), "old");
  EXPECT_EQ(FilesInFolder(), 1);
}

TEST_F(WholeFileTest, AFolderThatCannotBeWrittenSaysWhy) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  std::filesystem::permissions(folder_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  std::string error;
  EXPECT_FALSE(platform::WriteFileWhole((folder_ / "x").string(), {'x'}, error));
  EXPECT_EQ(error, "Permission denied");
}

TEST_F(WholeFileTest, AMissingFolderSaysWhy) {
  std::string error;
  EXPECT_FALSE(platform::WriteFileWhole((folder_ / "missing" / "x").string(), {'x'}, error));
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
