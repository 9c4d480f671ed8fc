// The browser's language: the first the player prefers (navigator.languages), read as a tag such as
// ja-JP and written as ja_JP.
#include "platform/os/user_language.h"

#include <emscripten.h>

#include <algorithm>

namespace platform {
namespace {

// The tag into `out` (cut to `size` bytes with its end); its whole length.
EM_JS(int, BrowserLanguage, (char* out, int size), {
  var tag = (typeof navigator === "object" && ((navigator.languages && navigator.languages[0]) || navigator.language)) || "";
  stringToUTF8(tag, out, size);
  return lengthBytesUTF8(tag);
});

}  // namespace

std::string UserInterfaceLanguage() {
  char tag[64];
  const int length = BrowserLanguage(tag, sizeof tag);
  if (length <= 0 || length >= static_cast<int>(sizeof tag)) return {};
  std::string language(tag, static_cast<std::size_t>(length));
  std::replace(language.begin(), language.end(), '-', '_');
  return language;
}

}  // namespace platform
