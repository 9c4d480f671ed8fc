#pragma once
// JPEG pictures read with libjpeg, a band of rows at a time from the top: the one decoder of JPEG
// on every system the game is built for, so that a picture is the same pixels on each. Rows come
// as 32-bit pixels whose bytes in memory are B, G, R, A (A opaque): SDL's ARGB8888 and RGB888 on
// a little-endian machine, which every target of the game is.
#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <string>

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
  std::FILE* file = nullptr;
  jpeg_decompress_struct decoder{};
  JpegError error{};
  bool created = false;
  bool started = false;
  bool broken = false;  // said once, with why; nothing more is read
  int width = 0;
  int height = 0;
  int row = 0;  // the next row to come
};

// Whether the file starts as a JPEG does.
bool IsJpeg(const char* path);

// From the top row again (the file opened at the first call): its size known. False, with one
// line said, for a file that cannot be opened or is not a JPEG that libjpeg reads.
bool RestartJpeg(JpegRows& rows);
// Passes over `count` rows without making their pixels.
bool SkipJpegRows(JpegRows& rows, int count);
// The next `count` rows into `into`, one after the other, `rows.width` pixels each.
bool ReadJpegRows(JpegRows& rows, std::uint32_t* into, int count);
// Lets go of the decoder and the file.
void CloseJpeg(JpegRows& rows);

}  // namespace sdl_backend
