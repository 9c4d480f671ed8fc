#pragma once
// Every text the game can show, as its code writes it (a format's number as the characters a
// number is made of), listed at build time from the game's sources. The platform renders the
// glyphs of these texts, as shown in the player's language, before play needs them, and the
// font is chosen to have all their characters.
#include <cstddef>

namespace platform {

extern const char* const kGameTexts[];
extern const std::size_t kGameTextCount;

// Every text the platform shows of its own over the field (the pause picture's keys, the best
// run, the volume, a replay's marker), as written, in Japanese like the game's.
extern const char* const kOverlayTexts[];
extern const std::size_t kOverlayTextCount;

}  // namespace platform
