#pragma once
// A small valid replay, and what the format tests and the fuzzing loop need to break it.
#include <fstream>
#include <string>
#include <vector>

#include "platform/common/replay_file.h"

namespace replay_test {

// Three runs of key states (Return held once, Space for 40 pumps, then the window closed) and
// two checkpoints.
inline platform::Replay SmallReplay() {
  namespace pump_state = platform::pump_state;
  platform::Replay replay;
  replay.game_version = "1.2.3";
  replay.seed = 0x1122334455667788u;
  replay.runs = {{pump_state::kReturn, 1}, {pump_state::kSpace | pump_state::kLeft, 40}, {pump_state::kClosed, 1}};
  replay.pump_count = 42;
  replay.checkpoints = {{60, 58, 3, 0xDEADBEEFCAFEF00Du}, {61, 59, 3, 0x0123456789ABCDEFu}};
  return replay;
}

// The bytes with their checksum made to match again, so that the reader looks past it.
inline std::vector<std::uint8_t> Resealed(std::vector<std::uint8_t> bytes) {
  if (bytes.size() < 4) return bytes;
  const std::size_t body = bytes.size() - 4;
  const std::uint32_t crc = platform::Crc32(bytes.data(), body);
  for (int i = 0; i < 4; ++i) bytes[body + i] = static_cast<std::uint8_t>(crc >> (8 * i));
  return bytes;
}

inline void Save(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace replay_test
