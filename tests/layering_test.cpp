// The rooms of the code depend one way: flow calls world and presentation, which use only state
// and the platform's contract; state uses nothing else of the game. SDL and each system's headers
// stay in the platform's rooms for them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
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
      R"(^\s*#\s*include\s*<(unistd\.h|windows\.h|emscripten[^>]*|sys/[^>]*|fcntl\.h|alsa/[^>]*|fontconfig/[^>]*|libintl\.h|)"
      R"(getopt\.h|dirent\.h|pwd\.h|dlfcn\.h|poll\.h|io\.h|direct\.h|shlobj\.h|shellapi\.h|winsock2\.h|netinet/[^>]*)>)");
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

// The platform's parts stand on each other one way: the messages (base/) at the bottom, the
// system's part on them, the common part on both; nothing calls back up.
TEST(LayeringTest, ThePlatformsPartsIncludeOnlyWhatTheyBuildOn) {
  ExpectRoomsIncludeOnly({
      {"platform/base", {"platform/base/"}},
      {"platform/os", {"platform/os/", "platform/base/"}},
      {"platform/common",
       {"platform/common/", "platform/os/", "platform/base/", "platform/platform.h", "game_texts.inc",
        "overlay_texts.inc"}},
  });
}

// The common part and the messages are the same code on every system: no #if, #ifdef or
// #ifndef there (what differs belongs in os/<system>/).
TEST(LayeringTest, TheCommonPartIsTheSameCodeOnEverySystem) {
  const std::regex conditional(R"(^\s*#\s*(if|ifdef|ifndef|elif)\b)");
  int files = 0;
  for (const char* room : {"platform/common", "platform/base"}) {
    for (const auto& entry : fs::recursive_directory_iterator(kSource / room)) {
      if (!entry.is_regular_file()) continue;
      ++files;
      std::ifstream file(entry.path());
      std::string line;
      while (std::getline(file, line)) {
        EXPECT_FALSE(std::regex_search(line, conditional))
            << room << "/" << entry.path().filename().string() << ": " << line;
      }
    }
  }
  EXPECT_GT(files, 20);
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

// What two systems do alike is written once (as os/posix/ is), never copied into both folders.
TEST(LayeringTest, NoTwoSystemsFilesAreTheSame) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "platform/os")) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  ASSERT_GT(files.size(), 20u);
  for (std::size_t i = 0; i < files.size(); ++i) {
    for (std::size_t j = i + 1; j < files.size(); ++j) {
      EXPECT_NE(Contents(files[i]), Contents(files[j]))
          << files[i].lexically_relative(kSource).string() << " and " << files[j].lexically_relative(kSource).string()
          << " are the same: write it once";
    }
  }
}

// A port is one folder, src/platform/os/<system>/, with a file for each topic of os/ (a POSIX
// system may take os/posix/files.cpp and give its saved_file.cpp), and one CMake file,
// cmake/targets/<system>.cmake; no other CMake file names a system.
TEST(LayeringTest, APortIsOneFolderAndOneCMakeFile) {
  const fs::path root = kSource.parent_path();
  std::set<std::string> systems;
  for (const auto& entry : fs::directory_iterator(root / "cmake" / "targets")) {
    if (entry.path().extension() == ".cmake") systems.insert(entry.path().stem().string());
  }
  EXPECT_EQ(systems, (std::set<std::string>{"linux", "web", "windows"}));
  std::set<std::string> folders;
  for (const auto& entry : fs::directory_iterator(kSource / "platform/os")) {
    if (entry.is_directory() && entry.path().filename() != "posix") folders.insert(entry.path().filename().string());
  }
  EXPECT_EQ(folders, systems) << "each system's folder has its CMake file, and each CMake file its folder";
  for (const std::string& system : systems) {
    SCOPED_TRACE(system);
    for (const auto& entry : fs::directory_iterator(kSource / "platform/os")) {
      if (entry.path().extension() != ".h") continue;
      const std::string topic = entry.path().stem().string();
      const fs::path folder = kSource / "platform/os" / system;
      const bool posix_files = topic == "files" && fs::exists(folder / "saved_file.cpp");
      EXPECT_TRUE(fs::exists(folder / (topic + ".cpp")) || posix_files) << "no " << topic << ".cpp";
    }
  }
  const std::regex names_a_system(R"re(VOLUKIRA_TARGET\s+(STREQUAL|MATCHES)|STREQUAL\s+"(linux|windows|web)")re");
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string relative = entry.path().lexically_relative(root).generic_string();
    if (relative.rfind("build", 0) == 0 || relative.rfind(".git", 0) == 0 || relative.rfind("cmake/targets/", 0) == 0 ||
        relative.find("node_modules") != std::string::npos) {
      continue;
    }
    if (entry.path().filename() != "CMakeLists.txt" && entry.path().extension() != ".cmake") continue;
    if (relative == "CMakeLists.txt") continue;  // chooses the target and includes its file
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      EXPECT_FALSE(std::regex_search(line, names_a_system)) << relative << ": " << line;
    }
  }
}

// The board server uses the game's replay reader alone of the game's code: the rest of the game
// it runs as a program of its own (volukira --verify).
TEST(LayeringTest, TheBoardUsesOnlyTheReplayReader) {
  ExpectRoomsIncludeOnly({{"board", {"board/", "platform/common/replay_file.h"}}});
}

// The board's calls to its system (processes, signals, the verifier's child) are in
// src/board/linux/, behind a plain header: no other file of the board includes a system header
// (but getopt.h, with which options.cpp reads the command line, as the game's does).
TEST(LayeringTest, OnlyTheBoardsSystemFolderIncludesSystemHeaders) {
  const std::regex system_include(
      R"(^\s*#\s*include\s*<(unistd\.h|signal\.h|sys/[^>]*|fcntl\.h|poll\.h|pthread\.h|spawn\.h|netinet/[^>]*|)"
      R"(arpa/[^>]*|dirent\.h|pwd\.h|dlfcn\.h|errno\.h|time\.h|stdlib\.h)>)");
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kSource / "board")) {
    if (!entry.is_regular_file()) continue;
    const std::string relative = entry.path().lexically_relative(kSource / "board").generic_string();
    if (relative.rfind("linux/", 0) == 0) continue;
    ++files;
    std::ifstream file(entry.path());
    std::string line;
    while (std::getline(file, line)) {
      EXPECT_FALSE(std::regex_search(line, system_include)) << "board/" << relative << ": " << line;
    }
  }
  EXPECT_GT(files, 10);
}

}  // namespace
