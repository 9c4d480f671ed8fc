#pragma once
// A recorded session as it is kept on disk (docs/replay-format.md): the seed of the random
// numbers, the state of the keys at every message pump, and the checkpoints of the run.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// What a message pump left the game with: one bit per key it reads, and the window closed.
namespace pump_state {
constexpr std::uint8_t kEscape = 1 << 0;
constexpr std::uint8_t kReturn = 1 << 1;
constexpr std::uint8_t kSpace = 1 << 2;
constexpr std::uint8_t kLeft = 1 << 3;
constexpr std::uint8_t kRight = 1 << 4;
constexpr std::uint8_t kClosed = 1 << 5;
constexpr std::uint8_t kAll = (1 << 6) - 1;
}  // namespace pump_state

// `length` pumps in a row with the same state.
struct PumpRun {
  std::uint8_t state;
  std::uint32_t length;
};

// Taken after every 60th frame shown and at the end: where the run stood, and a digest of every
// call the game made into the platform since the checkpoint before.
struct Checkpoint {
  std::uint32_t frames_shown;
  std::int32_t frame_count;
  std::int32_t soul_count;
  std::uint64_t digest;
  bool operator==(const Checkpoint& other) const {
    return frames_shown == other.frames_shown && frame_count == other.frame_count && soul_count == other.soul_count &&
           digest == other.digest;
  }
};

struct Replay {
  std::string game_version;
  std::uint64_t seed = 0;
  std::uint32_t pump_count = 0;
  std::vector<PumpRun> runs;  // their lengths add up to pump_count; only the last pump is closed
  std::vector<Checkpoint> checkpoints;
};

constexpr std::uint16_t kReplayFormat = 1;
constexpr std::size_t kMostReplayBytes = 16 << 20;

// The checksum that closes a replay file: CRC-32 as zip and PNG have it.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size);

std::vector<std::uint8_t> EncodeReplay(const Replay& replay);
// The replay the bytes hold; nothing, with `error` saying what is wrong, when they are unusable.
std::optional<Replay> DecodeReplay(const std::vector<std::uint8_t>& bytes, std::string& error);
// The replay in the file; nothing, with `error` saying what is wrong, when it cannot be used.
std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error);

}  // namespace platform
