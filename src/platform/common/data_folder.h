#pragma once
// The data folder: where the game's files are found, whatever folder the game is started from.
// The game names its files relative to it ("file/title.jpg").
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Whether the folder holds the game's files: a file/ folder inside it with the title's picture
// or the sky's.
bool HoldsGameFiles(const std::string& folder);

// The first of the places that holds the game's files.
std::optional<std::string> FirstHoldingGameFiles(const std::vector<std::string>& places);

// Whether a path names its file from the root of a file system rather than from a folder:
// "/x" and, on Windows, "C:\x", "C:/x", "\\server\x".
bool IsAbsolutePath(const char* path);

// From now on relative names are opened inside `folder`; an empty one leaves them as they are.
void SetDataFolder(const std::string& folder);

// The path to open for a file the game names. Valid until the next call.
const char* DataPath(const char* name);

}  // namespace platform
