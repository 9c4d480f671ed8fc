#include "platform/os/places.h"

#include "platform/os/web/page_folders.h"

namespace platform {

// The game's files come with the page, unpacked into one folder with the catalogues beside them.
std::vector<std::string> DataFolderPlaces(const std::string&) { return {kPageDataFolder}; }

std::vector<std::string> CatalogueFolders(const std::string& data_folder, const std::string&) {
  return {data_folder + "/locale"};
}

// The player's settings and best run live in the folder the browser keeps for the page.
std::string UserSettingsFolder() { return kPlayerFolder; }

std::string UserDataFolder() { return kPlayerFolder; }

}  // namespace platform
