#pragma once
// What a system whose files are written the POSIX way (Linux, the browser's file system) does of
// its own around a file written whole (os/posix/files.cpp).
#include <string>

namespace platform {

// The permissions of a file the game saves, readable as any file the player saves.
unsigned SavedFileMode();

// Called once the file stands whole under its name.
void FileStandsWhole(const std::string& target);

}  // namespace platform
