#pragma once
// The size of a picture read from the first bytes of its file, without decoding it: what a
// sheet of tiles needs to know at its load (which of its tiles it holds), its pixels coming later.
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

struct PictureSize {
  int width, height;
};

// The header bytes a size is read from: a PNG's signature and IHDR chunk, a BMP's file and
// information headers.
constexpr std::size_t kPictureSizeBytes = 26;

// The size a PNG or BMP file starting with these bytes says it has; nothing for another kind of
// file, a header cut short, or a size of 0 or past 1 << 24 on a side.
std::optional<PictureSize> PictureSizeOf(const std::uint8_t* start, std::size_t size);

}  // namespace platform
