// Windows keeps the language of its user interface per user; programs are not given it in
// LANG. It is read as a locale name (ja-JP) and written as a tag (ja_JP).
#include "platform/os/user_language.h"


#include <algorithm>

#include "platform/os/windows/text_of_windows.h"

namespace platform {

std::string UserInterfaceLanguage() {
  wchar_t name[LOCALE_NAME_MAX_LENGTH];
  const LCID locale = MAKELCID(GetUserDefaultUILanguage(), SORT_DEFAULT);
  const int length = LCIDToLocaleName(locale, name, LOCALE_NAME_MAX_LENGTH, 0);
  if (length <= 1) return {};
  std::string tag = Narrow(std::wstring(name, length - 1));
  std::replace(tag.begin(), tag.end(), '-', '_');
  return tag;
}

}  // namespace platform
