#pragma once
// The face the game's texts are drawn in: a Japanese gothic that has every character shown.
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FontFile {
  std::string path;
  int index = 0;          // the face within a collection
  std::string family;     // for --verbose
  bool embolden = false;  // the face is lighter than semi-bold: each glyph is widened by a pixel
};

// The best face that has all of `characters`; nothing, with one line said, when there is none.
std::optional<FontFile> FindGameFont(const std::vector<char32_t>& characters);

}  // namespace platform
