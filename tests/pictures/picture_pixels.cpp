// Prints, for each JPEG named, its size and a digest of its pixels as the game decodes them. Built
// for every target: the Windows build's tests (under Wine) and the browser build's (under node)
// compare what theirs prints with what the Linux build's prints, so that a picture is known to be
// the same pixels on all three.
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/sdl/jpeg_rows.h"

int main(int argc, char** argv) {
  constexpr int kBandRows = 64;
  int status = 0;
  for (int i = 1; i < argc; ++i) {
    sdl_backend::JpegRows rows;
    rows.path = argv[i];
    if (!sdl_backend::RestartJpeg(rows)) {
      std::printf("%s cannot be read\n", argv[i]);
      status = 1;
      continue;
    }
    std::uint64_t digest = 0xcbf29ce484222325ULL;  // FNV-1a, 64 bits, over every pixel's B, G, R, A
    std::vector<std::uint32_t> band(static_cast<std::size_t>(rows.width) * kBandRows);
    for (int top = 0; top < rows.height; top += kBandRows) {
      const int count = rows.height - top < kBandRows ? rows.height - top : kBandRows;
      if (!sdl_backend::ReadJpegRows(rows, band.data(), count)) break;
      const auto* bytes = reinterpret_cast<const unsigned char*>(band.data());
      for (std::size_t b = 0; b < static_cast<std::size_t>(rows.width) * count * 4; ++b) {
        digest = (digest ^ bytes[b]) * 0x100000001b3ULL;
      }
    }
    if (rows.broken) status = 1;
    std::printf("%s %dx%d %s%016" PRIx64 "\n", argv[i], rows.width, rows.height, rows.broken ? "broken " : "", digest);
    sdl_backend::CloseJpeg(rows);
  }
  return status;
}
