#pragma once
// Where the game's files and its catalogues may lie on this system, in the order tried.
#include <string>
#include <vector>

namespace platform {

// The places tried for the game's files when the command line names none.
std::vector<std::string> DataFolderPlaces(const std::string& executable_folder);

// Where the catalogues of the game's texts are looked for, in order, given the data folder
// chosen and the executable's folder.
std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string& executable_folder);

// The folder the player's settings are kept in, and the one their best run is kept in; empty
// where the system gives none.
std::string UserSettingsFolder();
std::string UserDataFolder();

// Where the system holds one of the game's files in another format than the one committed (the
// browser's page: its pictures as PNG, its sounds and music as Ogg Vorbis), changes `path` (the
// game's name for it, in the data folder) into the file held: file/zako3.bmp into file/zako3.png.
// The length stays the same, so that nothing is allocated; elsewhere `path` stays as it is.
void ToFileHeld(std::string& path);

// Where the game's files come in while it runs (the browser's page: all but the title's picture
// come after the program has started, each in place by its first bytes until then), waits until
// this one (a path ToFileHeld gave) is whole; at once for one that is, or can never be. Elsewhere
// every file is whole from the start.
void WaitUntilWhole(const char* path);

}  // namespace platform
