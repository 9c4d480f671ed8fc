// The size of a sheet read from its header: PNG and BMP headers of every kind the game may meet,
// and those a size cannot be read from.
#include "platform/common/picture_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void Put32(Bytes& bytes, std::size_t at, std::uint32_t value, bool big_endian) {
  for (int i = 0; i < 4; ++i) {
    bytes[at + (big_endian ? 3 - i : i)] = static_cast<std::uint8_t>(value >> (8 * i));
  }
}

Bytes Png(std::uint32_t width, std::uint32_t height, const char* chunk = "IHDR") {
  const std::uint8_t start[12] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13};
  Bytes bytes(33, 0);
  for (std::size_t i = 0; i < 12; ++i) bytes[i] = start[i];
  for (std::size_t i = 0; i < 4; ++i) bytes[12 + i] = static_cast<std::uint8_t>(chunk[i]);
  Put32(bytes, 16, width, true);
  Put32(bytes, 20, height, true);
  return bytes;
}

// A BMP's file header and an information header of `header` bytes.
Bytes Bmp(std::uint32_t header, std::int32_t width, std::int32_t height) {
  Bytes bytes(54, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  Put32(bytes, 14, header, false);
  if (header == 12) {
    bytes[18] = static_cast<std::uint8_t>(width);
    bytes[19] = static_cast<std::uint8_t>(width >> 8);
    bytes[20] = static_cast<std::uint8_t>(height);
    bytes[21] = static_cast<std::uint8_t>(height >> 8);
  } else {
    Put32(bytes, 18, static_cast<std::uint32_t>(width), false);
    Put32(bytes, 22, static_cast<std::uint32_t>(height), false);
  }
  return bytes;
}

Bytes Cut(Bytes bytes, std::size_t size) {
  bytes.resize(size);
  return bytes;
}

struct SizeCase {
  const char* what;
  Bytes bytes;
  std::optional<platform::PictureSize> expected;
};

TEST(PictureSizeTest, TheSizeIsReadFromAPngOrBmpHeaderOrNotAtAll) {
  const SizeCase cases[] = {
      {"PNG", Png(256, 96), platform::PictureSize{256, 96}},
      {"PNG cut inside its height", Cut(Png(256, 96), 23), std::nullopt},
      {"PNG whose first chunk is not IHDR", Png(256, 96, "IDAT"), std::nullopt},
      {"PNG of width 0", Png(0, 96), std::nullopt},
      {"PNG taller than any picture", Png(16, 0x80000000u), std::nullopt},
      {"BMP, 40-byte header", Bmp(40, 320, 64), platform::PictureSize{320, 64}},
      {"BMP stored from the top (negative height)", Bmp(124, 320, -64), platform::PictureSize{320, 64}},
      {"BMP, the old 12-byte header", Bmp(12, 48, 32), platform::PictureSize{48, 32}},
      {"BMP with a header of no known kind", Bmp(20, 48, 32), std::nullopt},
      {"BMP cut inside its height", Cut(Bmp(40, 320, 64), 25), std::nullopt},
      {"JPEG", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}, std::nullopt},
      {"nothing", Bytes{}, std::nullopt},
  };
  for (const SizeCase& each : cases) {
    SCOPED_TRACE(each.what);
    const std::optional<platform::PictureSize> size = platform::PictureSizeOf(each.bytes.data(), each.bytes.size());
    ASSERT_EQ(size.has_value(), each.expected.has_value());
    if (size) {
      EXPECT_EQ(size->width, each.expected->width);
      EXPECT_EQ(size->height, each.expected->height);
    }
  }
}

}  // namespace
