// The face comes with the page, packed with the game's files: a Japanese gothic cut down to the
// characters the game shows.
#include "platform/os/font.h"

#include <filesystem>
#include <system_error>

#include "platform/base/diagnostics.h"
#include "platform/os/web/page_folders.h"

namespace platform {

std::optional<FontFile> FindGameFont(const std::vector<char32_t>&) {
  const std::string path = std::string(kPageDataFolder) + "/fonts/volukira-gothic.ttf";
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) return FontFile{path, 0, "Sawarabi Gothic (the game's cut)", true};
  Diagnose("no font found: text is not drawn");
  return std::nullopt;
}

}  // namespace platform
