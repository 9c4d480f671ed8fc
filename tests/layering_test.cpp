// The rooms of the code depend one way: flow calls world and presentation, which use only state
// and the platform's contract; state uses nothing else of the game. SDL and each system's headers
// stay in the platform's rooms for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path() / "src";

// A room (a folder under src/) and the headers of the project its files may include, by prefix.
struct Room {
  const char* room;
  std::set<std::string> may_include;
};

void ExpectRoomsIncludeOnly(const std::vector<Room>& rooms) {
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const Room& room : rooms) {
    SCOPED_TRACE(room.room);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / room.room)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream file(entry.path());
      std::string line;
      while (std::getline(file, line)) {
        std::smatch found;
        if (!std::regex_search(line, found, include)) continue;
        const std::string header = found[1];
        bool allowed = false;
        for (const std::string& prefix : room.may_include) allowed = allowed || header.rfind(prefix, 0) == 0;
        EXPECT_TRUE(allowed) << entry.path().filename().string() << " includes " << header;
      }
    }
    EXPECT_GT(files, 0) << "no files under " << (kSource / room.room).string();
  }
}

TEST(LayeringTest, EveryRoomIncludesOnlyItselfTheRoomsBelowAndThePlatformContract) {
  ExpectRoomsIncludeOnly({
      {"state", {"state/"}},
      {"world", {"world/", "state/", "platform/platform.h"}},
      {"presentation", {"presentation/", "state/", "platform/platform.h"}},
      {"flow", {"flow/", "world/", "presentation/", "state/", "platform/platform.h"}},
  });
}

// Only the SDL backend (src/platform/sdl/) and the program's entry (src/main.cpp) know SDL: the
// game's code calls the platform's contract and nothing else, and the platform's common part
// and each system's part build without SDL.
TEST(LayeringTest, NothingButTheBackendsAndTheEntryIncludesSdl) {
  const std::regex sdl_include(R"(^\s*#\s*include\s*[<"](SDL2?/)?SDL[^>"]*[>"])");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = entry.path().lexically_relative(kSource);
    const auto first = relative.begin();
    const bool backend = *first == "platform" && std::next(first) != relative.end() && *std::next(first) == "sdl";
    if (backend || relative == "main.cpp") continue;
    ++files;
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      EXPECT_FALSE(std::regex_search(line, sdl_include)) << relative.string() << ": " << line;
    }
  }
  EXPECT_GT(files, 10) << "the game's own files were not found under " << kSource.string();
}

// A system's own headers are included only under src/platform/os/<system>/: a port adds a
// folder there and changes nothing elsewhere.
TEST(LayeringTest, OnlyEachSystemsFolderIncludesItsHeaders) {
  const std::regex os_include(
      R"(^\s*#\s*include\s*<(unistd\.h|windows\.h|emscripten[^>]*|sys/[^>]*|fcntl\.h|alsa/[^>]*|fontconfig/[^>]*|libintl\.h)>)");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(kSource).generic_string();
    // The board (src/board/) is a server for Linux alone, not a part of the game.
    if (relative.rfind("platform/os/", 0) == 0 || relative.rfind("board/", 0) == 0) continue;
    ++files;
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      EXPECT_FALSE(std::regex_search(line, os_include)) << relative << ": " << line;
    }
  }
  EXPECT_GT(files, 30);
}

// The platform's common part uses only itself, the system's part through its headers, and the
// contract; the system's part uses the common part and its own headers.
TEST(LayeringTest, ThePlatformsPartsIncludeOnlyWhatTheyBuildOn) {
  ExpectRoomsIncludeOnly({
      {"platform/common",
       {"platform/common/", "platform/os/", "platform/platform.h", "game_texts.inc", "overlay_texts.inc"}},
      {"platform/os", {"platform/os/", "platform/common/"}},
  });
}

// The board server uses the game's replay reader alone of the game's code: the rest of the game
// it runs as a program of its own (volukira --verify).
TEST(LayeringTest, TheBoardUsesOnlyTheReplayReader) {
  ExpectRoomsIncludeOnly({{"board", {"board/", "platform/common/replay_file.h"}}});
}

}  // namespace
