#include "platform/os/places.h"

#include <cstdlib>
#include <filesystem>

namespace platform {

// The working directory (the source tree, with make run), the executable's folder, the data
// folder beside it (an install moved elsewhere as a whole), and the install prefix's.
std::vector<std::string> DataFolderPlaces(const std::string& executable_folder) {
  const std::filesystem::path beside(executable_folder);
  return {
      std::filesystem::current_path().string(),
      beside.string(),
      (beside / ".." / "share" / "volukira").lexically_normal().string(),
      VOLUKIRA_INSTALL_DATA_DIR,
  };
}

// Beside the program in locale/ (a build folder), the locale folder beside the data folder (an
// install: share/volukira and share/locale, also moved elsewhere as a whole), and the install
// prefix's.
std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string& executable_folder) {
  const std::filesystem::path data(data_folder);
  return {
      (std::filesystem::path(executable_folder) / "locale").string(),
      (data / ".." / "locale").lexically_normal().string(),
      VOLUKIRA_INSTALL_LOCALE_DIR,
  };
}

namespace {

// The base directory an XDG variable names (only an absolute path counts), else the one under
// the home folder.
std::string XdgFolder(const char* variable, const char* under_home) {
  const char* set = std::getenv(variable);
  if (set && set[0] == '/') return (std::filesystem::path(set) / "volukira").string();
  const char* home = std::getenv("HOME");
  if (!home || home[0] != '/') return "";
  return (std::filesystem::path(home) / under_home / "volukira").string();
}

}  // namespace

std::string UserSettingsFolder() { return XdgFolder("XDG_CONFIG_HOME", ".config"); }

std::string UserDataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

// The game's files are held as committed.
void ToFileHeld(std::string&) {}

// The game's files are whole from the start.
void WaitUntilWhole(const char*) {}

}  // namespace platform
