#include "platform/common/data_folder.h"

#include <filesystem>
#include <system_error>

#include "platform/os/places.h"

namespace platform {
namespace {

std::string data_folder;
std::string opened;  // the last path handed out, with room kept so that play allocates nothing

}  // namespace

// Paths of Windows (a drive letter, a backslash), told by the system's own std::filesystem.
constexpr bool kWindowsPaths = std::filesystem::path::preferred_separator == '\\';

// A path from the root of the file system: /usr/share; on Windows also C:\Games and \Games. Read
// without a std::filesystem::path, which would allocate while the game plays a sound by name.
bool IsAbsolutePath(const char* path) {
  const auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  const bool windows_drive = letter(path[0]) && path[1] == ':' && (path[2] == '\\' || path[2] == '/');
  return path[0] == '/' || (kWindowsPaths && (windows_drive || path[0] == '\\'));
}

bool HoldsGameFiles(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path files = PathOf(folder) / "file";
  // A folder named file/ alone (a player's own, in the home folder) is not the game's.
  return !folder.empty() && (std::filesystem::is_regular_file(files / "title.jpg", error) ||
                             std::filesystem::is_regular_file(files / "bg4.jpg", error));
}

std::optional<std::string> FirstHoldingGameFiles(const std::vector<std::string>& places) {
  for (const std::string& place : places) {
    if (HoldsGameFiles(place)) return place;
  }
  return std::nullopt;
}

void SetDataFolder(const std::string& folder) {
  data_folder = folder;
  opened.reserve(folder.size() + 256);
}

const char* DataPath(const char* name) {
  if (data_folder.empty() || IsAbsolutePath(name)) return name;
  opened = data_folder;
  opened += '/';
  opened += name;
  ToFileHeld(opened);
  return opened.c_str();
}

}  // namespace platform
