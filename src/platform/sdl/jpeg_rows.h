#pragma once
// JPEG pictures read with libjpeg, a band of rows at a time from the top: the one decoder of JPEG
// on every system the game is built for, so that a picture is the same pixels on each. Rows come
// as 32-bit pixels whose bytes in memory are B, G, R, A (A opaque): SDL's ARGB8888 and RGB888 on
// a little-endian machine, which every target of the game is.
#include <csetjmp>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace sdl_backend {

// libjpeg reports a broken file by calling error_exit, which must not return: it jumps back.
struct JpegError {
  jpeg_error_mgr manager;
  std::jmp_buf back;
};

// A JPEG file being read. Not to be copied or moved once started: the decoder points into it.
struct JpegRows {
  std::string path;
  // The whole file, read at the first start (a JPEG is small); readers of one file may share it.
  std::shared_ptr<const std::vector<std::uint8_t>> bytes;
  jpeg_decompress_struct decoder{};
  JpegError error{};
  bool created = false;
  bool started = false;
  bool broken = false;  // said once, with why; nothing more is read
  int width = 0;
  int height = 0;
  int row = 0;  // the next row to come
};

// Whether these bytes start as a JPEG does.
inline bool StartsAsJpeg(const std::uint8_t* start, std::size_t size) {
  return size >= 2 && start[0] == 0xFF && start[1] == 0xD8;
}

// From the top row again (the file read at the first call): its size known. False, with one line
// said, for a file that cannot be read or is not a JPEG that libjpeg reads.
bool RestartJpeg(JpegRows& rows);
// Passes over `count` rows without making their pixels.
bool SkipJpegRows(JpegRows& rows, int count);
// The next `count` rows into `into`, one after the other, `rows.width` pixels each.
bool ReadJpegRows(JpegRows& rows, std::uint32_t* into, int count);
// Whether the file is coded in one pass (baseline): a decoder started on it holds no more than a
// few rows, however tall the picture.
bool InOnePass(const JpegRows& rows);
// Lets go of the decoder and the file's bytes.
void CloseJpeg(JpegRows& rows);

}  // namespace sdl_backend
