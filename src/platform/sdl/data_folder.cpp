#include "platform/sdl/data_folder.h"

#include <filesystem>
#include <system_error>

namespace sdl_backend {
namespace {

std::string data_folder;
std::string opened;  // the last path handed out, with room kept so that play allocates nothing

}  // namespace

std::vector<std::string> DataFolderPlaces(const std::string& executable_folder) {
  const std::filesystem::path beside(executable_folder);
  return {
      std::filesystem::current_path().string(),
      beside.string(),
      (beside / ".." / "share" / "volukira").lexically_normal().string(),
      VOLUKIRA_INSTALL_DATA_DIR,
  };
}

bool HoldsGameFiles(const std::string& folder) {
  std::error_code error;
  const std::filesystem::path files = std::filesystem::path(folder) / "file";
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
  if (data_folder.empty() || name[0] == '/') return name;
  opened = data_folder;
  opened += '/';
  opened += name;
  return opened.c_str();
}

}  // namespace sdl_backend
