#pragma once
// The data folder: where the game's files are found, whatever folder the game is started from.
// The game names its files relative to it ("file/title.jpg").
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Whether the folder holds the game's files: a file/ folder inside it with the title's picture
// or the sky's.
bool HoldsGameFiles(const std::string& folder);

// The first of the places that holds the game's files.
std::optional<std::string> FirstHoldingGameFiles(const std::vector<std::string>& places);

// A path from the UTF-8 the game keeps its names in (on Windows a plain std::string would be
// read in the system's ANSI code page).
inline std::filesystem::path PathOf(const std::string& utf8) { return std::filesystem::u8path(utf8); }

// Whether a path names its file from the root of a file system rather than from a folder:
// "/x" and, on Windows, "C:\x", "C:/x", "\\server\x".
bool IsAbsolutePath(const char* path);

// From now on relative names are opened inside `folder`; an empty one leaves them as they are.
void SetDataFolder(const std::string& folder);

// The path to open for a file the game names. Valid until the next call.
const char* DataPath(const char* name);

}  // namespace platform
