#pragma once
// Every text the game can show, as its code writes it (a format's number as the characters a
// number is made of), listed at build time from the game's sources. The platform renders the
// glyphs of these texts, as shown in the player's language, before play needs them, and the
// font is chosen to have all their characters.
#include <cstddef>

namespace platform {

extern const char* const kGameTexts[];
extern const std::size_t kGameTextCount;

}  // namespace platform
