/*
 * Decodes a JPEG from memory, top to bottom. RestartJpeg loads the bytes and creates the decoder
 * if they are missing, then begins a decode that SkipJpegRows and ReadJpegRows advance; going back
 * up takes another restart. Once the jump point is set, a libjpeg error lands in the running call,
 * which ends in Broken.
 */
#include "platform/sdl/jpeg_rows.h"

#include "platform/base/diagnostics.h"
#include "platform/os/files.h"

namespace sdl_backend {
namespace {

[[noreturn]] void LeaveJpeg(j_common_ptr decoder) { std::longjmp(reinterpret_cast<JpegError*>(decoder->err)->back, 1); }

// Clearing started makes later skips and reads fail, while the abort keeps the decoder object for
// CloseJpeg to destroy.
bool Broken(JpegRows& rows) {
  char message[JMSG_LENGTH_MAX];
  rows.error.manager.format_message(reinterpret_cast<j_common_ptr>(&rows.decoder), message);
  platform::Diagnose("cannot load %s: %s", rows.path.c_str(), message);
  rows.broken = true;
  rows.started = false;
  jpeg_abort_decompress(&rows.decoder);
  return false;
}

}  // namespace

bool RestartJpeg(JpegRows& rows) {
  if (rows.broken) return false;
  // Read through the system's own calls, so that a path in any script opens on every system.
  constexpr std::size_t kMostBytes = std::size_t{64} << 20;
  if (!rows.bytes) {
    auto bytes = std::make_shared<std::vector<std::uint8_t>>();
    std::string why;
    if (!platform::ReadFileWhole(rows.path, *bytes, why, kMostBytes)) {
      rows.broken = true;
      platform::Diagnose("cannot load %s: %s", rows.path.c_str(), why.c_str());
      return false;
    }
    rows.bytes = std::move(bytes);
  }
  if (!rows.created) {
    rows.decoder.err = jpeg_std_error(&rows.error.manager);
    rows.error.manager.error_exit = LeaveJpeg;
    jpeg_create_decompress(&rows.decoder);
    rows.created = true;
  }
  if (rows.started) jpeg_abort_decompress(&rows.decoder);
  rows.started = false;
  // Every call that decodes sets this again, as a jump into a function that has returned is
  // undefined.
  if (setjmp(rows.error.back) != 0) return Broken(rows);
  // libjpeg reads straight from this buffer, so the bytes must outlive the decode.
  jpeg_mem_src(&rows.decoder, rows.bytes->data(), static_cast<unsigned long>(rows.bytes->size()));
  jpeg_read_header(&rows.decoder, TRUE);
  // Must follow the header, which sets a default colour space, and precede the start, which fixes
  // it.
  rows.decoder.out_color_space = JCS_EXT_BGRA;
  jpeg_start_decompress(&rows.decoder);
  rows.started = true;
  rows.width = static_cast<int>(rows.decoder.output_width);
  rows.height = static_cast<int>(rows.decoder.output_height);
  rows.row = 0;
  return true;
}

bool SkipJpegRows(JpegRows& rows, int count) {
  if (!rows.started) return false;
  if (setjmp(rows.error.back) != 0) return Broken(rows);
  // Near the bottom fewer rows are passed: at row 90 of 100, asking for 20 adds 10.
  rows.row += static_cast<int>(jpeg_skip_scanlines(&rows.decoder, static_cast<JDIMENSION>(count)));
  return true;
}

bool ReadJpegRows(JpegRows& rows, std::uint32_t* into, int count) {
  // At row 96 of 100, a count of 8 is refused before anything is written.
  if (!rows.started || count > rows.height - rows.row) return false;
  if (setjmp(rows.error.back) != 0) return Broken(rows);
  for (int row = 0; row < count;) {
    JSAMPROW line = reinterpret_cast<JSAMPROW>(into + static_cast<std::size_t>(row) * rows.width);
    row += static_cast<int>(jpeg_read_scanlines(&rows.decoder, &line, 1));
  }
  rows.row += count;
  return true;
}

bool InOnePass(const JpegRows& rows) {
  return rows.started && !jpeg_has_multiple_scans(const_cast<jpeg_decompress_struct*>(&rows.decoder));
}

void CloseJpeg(JpegRows& rows) {
  // A broken mark survives closing, so a later restart still fails.
  if (rows.created) jpeg_destroy_decompress(&rows.decoder);
  rows.created = rows.started = false;
  rows.bytes.reset();
}

}  // namespace sdl_backend
