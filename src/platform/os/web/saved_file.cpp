// Files are written as on any POSIX system, into the page's file system; a file of the player's
// folder, once whole, is then copied into the browser's storage, where it outlives the page.
#include "platform/os/posix/saved_file.h"

#include <emscripten.h>

#include "platform/os/web/page_folders.h"

namespace platform {
namespace {

// Tells the page's script (pre.js, page.js) that a file stands whole under its name: the player's
// folder is then stored by the browser (one store at a time, the last one taking every change), and
// a recorded session is offered for download.
EM_JS(void, AnnounceWholeFile, (const char* path, int in_player_folder), {
  if (in_player_folder && Module["keepPlayerFiles"]) Module["keepPlayerFiles"]();
  if (Module["onWholeFile"]) Module["onWholeFile"](UTF8ToString(path));
});

}  // namespace

// The page's file system has no umask worth asking (Emscripten's is 0777, which would leave no one
// reading the file): readable by all, written by its owner.
unsigned SavedFileMode() { return 0644; }

void FileStandsWhole(const std::string& target) {
  const std::string folder = std::string(kPlayerFolder) + "/";
  AnnounceWholeFile(target.c_str(), target.compare(0, folder.size(), folder) == 0);
}

}  // namespace platform
