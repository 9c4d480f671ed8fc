#include "platform/common/picture_size.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

constexpr std::int64_t kLargestSide = std::int64_t{1} << 24;

std::uint32_t BigEndian32(const std::uint8_t* at) {
  return (std::uint32_t{at[0]} << 24) | (std::uint32_t{at[1]} << 16) | (std::uint32_t{at[2]} << 8) | at[3];
}
std::uint32_t LittleEndian32(const std::uint8_t* at) {
  return (std::uint32_t{at[3]} << 24) | (std::uint32_t{at[2]} << 16) | (std::uint32_t{at[1]} << 8) | at[0];
}
std::uint16_t LittleEndian16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | (at[1] << 8)); }

std::optional<PictureSize> Checked(std::int64_t width, std::int64_t height) {
  if (width < 1 || height < 1 || width > kLargestSide || height > kLargestSide) return std::nullopt;
  return PictureSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace

std::optional<PictureSize> PictureSizeOf(const std::uint8_t* start, std::size_t size) {
  static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  // PNG: the signature, then the IHDR chunk first: its length (13), its name, width and height.
  if (size >= 24 && std::memcmp(start, kPngSignature, 8) == 0) {
    if (std::memcmp(start + 12, "IHDR", 4) != 0) return std::nullopt;
    return Checked(BigEndian32(start + 16), BigEndian32(start + 20));
  }
  // BMP: "BM", then after the file header the information header, whose own size says its kind:
  // the old one of 12 bytes (16-bit sides), or one of 40 and more (32-bit sides; a negative
  // height is a picture stored from the top).
  if (size >= 18 && start[0] == 'B' && start[1] == 'M') {
    const std::uint32_t header = LittleEndian32(start + 14);
    if (header == 12) {
      if (size < 22) return std::nullopt;
      return Checked(LittleEndian16(start + 18), LittleEndian16(start + 20));
    }
    if (header < 40 || size < 26) return std::nullopt;
    const auto height = static_cast<std::int32_t>(LittleEndian32(start + 22));
    return Checked(static_cast<std::int32_t>(LittleEndian32(start + 18)), std::llabs(std::int64_t{height}));
  }
  return std::nullopt;
}

}  // namespace platform
