// The face comes with the game, beside the program (fonts/); else one of Windows' own Japanese
// gothics.
#include "platform/os/font.h"

#include "platform/base/diagnostics.h"
#include "platform/os/windows/text_of_windows.h"

namespace platform {
namespace {

// Only the name is checked: the file is neither opened nor tested as a font.
bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::wstring ProgramFolder() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
  std::wstring folder(path, length);
  // Cuts at the last separator, which is left out: "C:\Games\volukira.exe" gives "C:\Games". The
  // candidate paths therefore add their own backslash.
  return folder.substr(0, folder.find_last_of(L"\\/"));
}

}  // namespace

std::optional<FontFile> FindGameFont(const std::vector<char32_t>&) {
  wchar_t windows[MAX_PATH];
  const UINT length = GetWindowsDirectoryW(windows, MAX_PATH);
  const std::wstring fonts = std::wstring(windows, length) + L"\\Fonts\\";
  // The order is the preference: the first path that exists wins, and later ones are not looked
  // at. The characters the caller passes play no part in the choice. The embolden flag travels
  // with the chosen face into the FontFile.
  const struct {
    std::wstring path;
    const char* family;
    bool embolden;
  } candidates[] = {
      {ProgramFolder() + L"\\fonts\\volukira-gothic.ttf", "Sawarabi Gothic (the game's cut)", true},
      {fonts + L"msgothic.ttc", "MS Gothic", true},
      {fonts + L"YuGothM.ttc", "Yu Gothic", true},
      {fonts + L"meiryo.ttc", "Meiryo", true},
  };
  for (const auto& candidate : candidates) {
    if (Exists(candidate.path)) return FontFile{Narrow(candidate.path), 0, candidate.family, candidate.embolden};
  }
  Diagnose("no font found: text is not drawn");
  return std::nullopt;
}

}  // namespace platform
