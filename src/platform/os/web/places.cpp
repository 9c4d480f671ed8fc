#include "platform/os/places.h"

#include <emscripten.h>
#include <sys/stat.h>

#include <cstddef>

#include "platform/os/web/page_folders.h"

// clang-format off: JavaScript, which clang-format would take apart as C++.
EM_JS(int, volukira_file_is_whole, (const char* path), {
  return typeof Module['volukiraFileIsWhole'] != 'function' || Module['volukiraFileIsWhole'](UTF8ToString(path)) ? 1 : 0;
});
EM_ASYNC_JS(void, volukira_whole_file, (const char* path), {
  await Module['volukiraWholeFile'](UTF8ToString(path));
});
// clang-format on

namespace platform {

// The game's files come with the page, unpacked into one folder with the catalogues beside them.
std::vector<std::string> DataFolderPlaces(const std::string&) { return {kPageDataFolder}; }

std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string&) {
  return {data_folder + "/locale"};
}

// The player's settings and best run live in the folder the browser keeps for the page.
std::string UserSettingsFolder() { return kPlayerFolder; }

std::string UserDataFolder() { return kPlayerFolder; }

// The build made the page's copies of the game's files (cmake/web): the BMP pictures as PNG, the WAV
// sounds and the MP3 music as Ogg Vorbis, each under the same name with the extension of its format.
void ToFileHeld(std::string& path) {
  struct Conversion {
    const char* committed;
    const char* held;
  };
  static constexpr Conversion kConversions[] = {{".bmp", ".png"}, {".wav", ".ogg"}, {".mp3", ".ogg"}};
  constexpr std::size_t kLength = 4;
  if (path.size() <= kLength) return;
  for (const Conversion& conversion : kConversions) {
    if (path.compare(path.size() - kLength, kLength, conversion.committed) != 0) continue;
    path.replace(path.size() - kLength, kLength, conversion.held);
    struct stat held {};
    if (stat(path.c_str(), &held) != 0) path.replace(path.size() - kLength, kLength, conversion.committed);
    return;
  }
}

// The page's second download (os/web/pre.js) brings every file but the title's picture: the game
// waits in the browser's event loop until it has come.
void WaitUntilWhole(const char* path) {
  if (!volukira_file_is_whole(path)) volukira_whole_file(path);
}

}  // namespace platform
