// The face is found through fontconfig: MS Gothic where it is installed, else a Japanese
// gothic that covers every character the game shows. Coverage weighs more than the family in
// fontconfig's match.
#include "platform/os/font.h"

#include <fontconfig/fontconfig.h>

#include "platform/base/diagnostics.h"

namespace platform {

std::optional<FontFile> FindGameFont(const std::vector<char32_t>& characters) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("ＭＳ ゴシック,monospace:lang=ja:weight=demibold"));
  FcCharSet* needed = FcCharSetCreate();
  for (const char32_t code : characters) FcCharSetAddChar(needed, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, needed);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  std::optional<FontFile> found;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
    found = FontFile{reinterpret_cast<const char*>(file), 0, "?", false};
    int weight = FC_WEIGHT_REGULAR;
    FcChar8* family = nullptr;
    FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch) {
      found->family = reinterpret_cast<const char*>(family);
    }
    found->embolden = weight < FC_WEIGHT_DEMIBOLD;
  } else {
    Diagnose("no font found: text is not drawn");
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  FcCharSetDestroy(needed);
  return found;
}

}  // namespace platform
