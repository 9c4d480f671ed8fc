// What Linux does its own way: where the game's files and catalogues are looked for, a file
// written whole, and the one-copy lock with the word a second copy says to the first.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/language.h"
#include "platform/os/files.h"
#include "platform/os/instance_lock.h"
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

// Only a regular file within its bound is read; anything else is refused, saying which kind of
// trouble, and a pipe with no writer never holds the reader up.
TEST_F(WholeFileTest, OnlyARegularFileWithinItsBoundIsRead) {
  std::ofstream(folder_ / "small") << "0123456789";
  std::filesystem::create_directory(folder_ / "folder");
  ASSERT_EQ(mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  using platform::ReadTrouble;
  const struct {
    std::string path;
    std::size_t most;
    ReadTrouble trouble;
    const char* why;
  } cases[] = {
      {(folder_ / "small").string(), 10, ReadTrouble::kNone, ""},
      {(folder_ / "small").string(), 9, ReadTrouble::kTooLarge, "it is larger than 9 bytes"},
      {(folder_ / "folder").string(), 1 << 16, ReadTrouble::kNotAFile, "it is a folder, not a file"},
      {(folder_ / "pipe").string(), 1 << 16, ReadTrouble::kNotAFile, "it is a pipe (FIFO), not a file"},
      {"/dev/zero", 1 << 16, ReadTrouble::kNotAFile, "it is a device, not a file"},
      {(folder_ / "missing").string(), 1 << 16, ReadTrouble::kMissing, "No such file or directory"},
      // A regular file whose bytes the system will not give, for root too.
      {"/proc/self/mem", 1 << 16, ReadTrouble::kUnreadable, "Input/output error"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::uint8_t> bytes{1, 2, 3};
    std::string why;
    ReadTrouble trouble = ReadTrouble::kMissing;
    auto reading =
        std::async(std::launch::async, [&] { return platform::ReadFileWhole(c.path, bytes, why, c.most, &trouble); });
    if (reading.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Let it go before failing: a writer comes and goes.
      std::ofstream{c.path};
      ADD_FAILURE() << "the read waited";
      reading.wait();
      continue;
    }
    EXPECT_EQ(reading.get(), c.trouble == ReadTrouble::kNone);
    EXPECT_EQ(trouble, c.trouble);
    EXPECT_EQ(why, c.why);
    EXPECT_EQ(bytes.size(), c.trouble == ReadTrouble::kNone ? 10u : 0u) << "nothing is held of a refused file";
  }
}

// A name of the test process's own: abstract sockets are seen machine-wide.
std::string LockName() { return "volukira os test " + std::to_string(getpid()); }

// Polls as the message pump does, until `done` or five seconds have passed; how many times a
// raise was asked.
int PollUntil(const std::atomic<bool>& done) {
  int asked = 0;
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done && std::chrono::steady_clock::now() < give_up) {
    asked += platform::RaiseAsked();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return asked;
}

// Asks the first copy from another thread while this one polls; whether the first answered.
bool AskWhilePolling(int& asked) {
  std::atomic<bool> done{false};
  bool answered = false;
  std::thread second([&] {
    answered = platform::AskFirstCopyToRaise(LockName());
    done = true;
  });
  asked = PollUntil(done);
  second.join();
  return answered;
}

TEST(InstanceLockTest, TheFirstCopyIsAskedOnceAndAnswersFromItsPoll) {
  using platform::InstanceLock;
  ASSERT_EQ(platform::TakeInstanceLock(LockName()), InstanceLock::kTaken);
  EXPECT_EQ(platform::TakeInstanceLock(LockName()), InstanceLock::kHeldElsewhere);
  EXPECT_FALSE(platform::RaiseAsked()) << "no one has asked";
  int asked = 0;
  EXPECT_TRUE(AskWhilePolling(asked));
  EXPECT_EQ(asked, 1);
  platform::ReleaseInstanceLock();
  EXPECT_FALSE(platform::RaiseAsked());
  EXPECT_EQ(platform::TakeInstanceLock(LockName()), InstanceLock::kTaken) << "the name is free again";
  platform::ReleaseInstanceLock();
}

// A connection that says another word, or nothing, is dropped unanswered, and a second copy
// asking after it is answered all the same.
TEST(InstanceLockTest, AConnectionThatDoesNotSayRaiseIsDroppedUnanswered) {
  ASSERT_EQ(platform::TakeInstanceLock(LockName()), platform::InstanceLock::kTaken);
  const std::string name = LockName();
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::memcpy(address.sun_path + 1, name.data(), name.size());
  const auto length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size());
  for (const std::string word : {"hello\n", "rai", ""}) {
    SCOPED_TRACE("'" + word + "'");
    const int stranger = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_EQ(connect(stranger, reinterpret_cast<const sockaddr*>(&address), length), 0);
    ASSERT_EQ(send(stranger, word.data(), word.size(), MSG_NOSIGNAL), static_cast<ssize_t>(word.size()));
    // Dropped: the stranger reads the end of the connection, with nothing before it.
    std::atomic<bool> dropped{false};
    char answer[16];
    ssize_t got = -1;
    std::thread reader([&] {
      pollfd readable{stranger, POLLIN, 0};
      if (poll(&readable, 1, 4000) == 1) got = recv(stranger, answer, sizeof answer, 0);
      dropped = true;
    });
    EXPECT_EQ(PollUntil(dropped), 0);
    reader.join();
    EXPECT_EQ(got, 0);
    close(stranger);
  }
  int asked = 0;
  EXPECT_TRUE(AskWhilePolling(asked));
  EXPECT_EQ(asked, 1);
  platform::ReleaseInstanceLock();
}

}  // namespace
