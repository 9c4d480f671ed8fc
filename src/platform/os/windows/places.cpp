#include "platform/os/places.h"

#include "platform/os/windows/text_of_windows.h"
// (after windows.h)
#include <shlobj.h>

namespace platform {
namespace {

// A folder of the user's, by its id, with the game's own folder in it; empty without one.
std::string UserFolder(REFKNOWNFOLDERID id) {
  PWSTR path = nullptr;
  std::string folder;
  if (SHGetKnownFolderPath(id, 0, nullptr, &path) == S_OK) folder = Narrow(path) + "\\volukira";
  CoTaskMemFree(path);
  return folder;
}

}  // namespace

// The game's files travel with the program: they are in its folder.
std::vector<std::string> DataFolderPlaces(const std::string& executable_folder) { return {executable_folder}; }

std::vector<std::string> CatalogueFolders(const std::string&, const std::string& executable_folder) {
  return {executable_folder + "\\locale"};
}

std::string UserSettingsFolder() { return UserFolder(FOLDERID_RoamingAppData); }

std::string UserDataFolder() { return UserFolder(FOLDERID_RoamingAppData); }

// The game's files are held as committed.
void ToFileHeld(std::string&) {}

// The game's files are whole from the start.
void WaitUntilWhole(const char*) {}

}  // namespace platform
