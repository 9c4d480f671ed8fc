// The rooms of the game's code depend one way: flow calls world and presentation, which use
// only state and the platform's contract; state uses nothing else of the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

const fs::path kSource = fs::path(__FILE__).parent_path().parent_path() / "src";

TEST(LayeringTest, EveryRoomIncludesOnlyItselfTheRoomsBelowAndThePlatformContract) {
  const struct {
    const char* room;
    std::set<std::string> may_include;
  } rooms[] = {
      {"state", {"state/"}},
      {"world", {"world/", "state/", "platform/platform.h"}},
      {"presentation", {"presentation/", "state/", "platform/platform.h"}},
      {"flow", {"flow/", "world/", "presentation/", "state/", "platform/platform.h"}},
  };
  const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
  for (const auto& room : rooms) {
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

// Only the backends (src/platform/<backend>/) and the program's entry (src/main.cpp) know SDL:
// the game's code calls the platform's contract and nothing else.
TEST(LayeringTest, NothingButTheBackendsAndTheEntryIncludesSdl) {
  const std::regex sdl_include(R"(^\s*#\s*include\s*[<"](SDL2?/)?SDL[^>"]*[>"])");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource)) {
    if (!entry.is_regular_file()) continue;
    const fs::path relative = entry.path().lexically_relative(kSource);
    const auto first = relative.begin();
    const bool backend =
        *first == "platform" && std::next(first) != relative.end() && std::next(std::next(first)) != relative.end();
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

}  // namespace
