/*
 * Turns a Replay into the bytes of a replay file and back. EncodeReplay writes the fields in a
 * fixed order through a Writer and closes them with a checksum over everything before it.
 * DecodeReplay takes the same order with one bounded Reader, through header, runs and checkpoints,
 * and compares the checksum last. Each step starts where the one before left the Reader, so a
 * change of order or width on one side needs the same change on the other. A step reports by
 * returning a message; the first message ends the decoding and becomes `error`.
 */
#include "platform/common/replay_file.h"

#include <cstring>

#include "platform/os/files.h"

namespace platform {
namespace {

// Spelled out letter by letter, the array has no NUL at its end, so sizeof kMagic is exactly the 8
// bytes written and compared.
constexpr char kMagic[8] = {'V', 'O', 'L', 'U', 'K', 'R', 'P', 'L'};
constexpr std::size_t kMostVersionText = 32;
// A state byte and a 4-byte length. A checkpoint is 4 + 4 + 4 + 8 bytes. ReadCount judges the
// claimed counts by these sizes, so they must follow what EncodeReplay writes.
constexpr std::size_t kRunBytes = 5;
constexpr std::size_t kCheckpointBytes = 20;

// Little-endian writing and bounded reading.
class Writer {
 public:
  void Bytes(const void* data, std::size_t size) {
    const auto* first = static_cast<const std::uint8_t*>(data);
    out_.insert(out_.end(), first, first + size);
  }
  // Lowest byte first: Number(0x0102, 2) appends 02, then 01. Bits above `size` bytes are dropped.
  void Number(std::uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  }
  std::vector<std::uint8_t>& out() { return out_; }

 private:
  std::vector<std::uint8_t> out_;
};

class Reader {
 public:
  // Keeps a reference, so the bytes must outlive the reader. `end` may lie before their end, which
  // hides the tail from every read.
  Reader(const std::vector<std::uint8_t>& bytes, std::size_t end) : bytes_(bytes), end_(end) {}
  // Each read asks here before it moves at_, so at_ never passes end_ and the subtraction cannot
  // wrap.
  bool Has(std::size_t size) const { return end_ - at_ >= size; }
  std::size_t Left() const { return end_ - at_; }
  std::size_t At() const { return at_; }
  // Reads `size` bytes as a little-endian number; false at the end of the contents.
  bool Number(std::uint64_t& value, int size) {
    if (!Has(static_cast<std::size_t>(size))) return false;
    value = 0;
    // The byte is widened before the shift: as a plain int it could not be shifted by the 32 to 56
    // bits that the upper half of an 8-byte number needs.
    for (int i = 0; i < size; ++i) value |= std::uint64_t{bytes_[at_++]} << (8 * i);
    return true;
  }
  bool Text(std::string& text, std::size_t size) {
    if (!Has(size)) return false;
    text.assign(reinterpret_cast<const char*>(bytes_.data() + at_), size);
    at_ += size;
    return true;
  }

 private:
  const std::vector<std::uint8_t>& bytes_;
  std::size_t end_;
  std::size_t at_ = 0;
};

std::optional<Replay> Unusable(std::string& error, const std::string& why) {
  error = why;
  return std::nullopt;
}

}  // namespace

// The reflected polynomial 0xEDB88320, a bit at a time: a replay is a few kilobytes.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - 1u is all ones and 0u - 0u is zero, so the polynomial is mixed in exactly when the bit
    // shifted out is set, without a branch.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

std::vector<std::uint8_t> EncodeReplay(const Replay& replay) {
  Writer out;
  out.Bytes(kMagic, sizeof kMagic);
  out.Number(kReplayFormat, 2);
  // Cut to what ReadHeader accepts, which also keeps the length within its single byte.
  const std::string version = replay.game_version.substr(0, kMostVersionText);
  out.Number(version.size(), 1);
  out.Bytes(version.data(), version.size());
  out.Number(replay.seed, 8);
  out.Number(replay.pump_count, 4);
  out.Number(replay.runs.size(), 4);
  for (const PumpRun& run : replay.runs) {
    out.Number(run.state, 1);
    out.Number(run.length, 4);
  }
  out.Number(replay.checkpoints.size(), 4);
  for (const Checkpoint& checkpoint : replay.checkpoints) {
    out.Number(checkpoint.frames_shown, 4);
    // A negative count keeps its bit pattern: -1 goes out as FF FF FF FF, and the casts in
    // ReadCheckpoints turn it back into -1.
    out.Number(static_cast<std::uint32_t>(checkpoint.frame_count), 4);
    out.Number(static_cast<std::uint32_t>(checkpoint.soul_count), 4);
    out.Number(checkpoint.digest, 8);
  }
  // The sum is computed before Number appends it, so it covers the magic and all the fields but
  // not itself.
  out.Number(Crc32(out.out().data(), out.out().size()), 4);
  // out() returns a reference, so without the move the whole buffer would be copied.
  return std::move(out.out());
}

namespace {

const char kCut[] = "cut short";

// The parts of a replay after its magic, in order; each says what is wrong with its part, or
// nothing.
std::optional<std::string> ReadHeader(Reader& in, Replay& replay) {
  std::uint64_t value = 0;
  std::string magic;
  // Only steps over the magic: DecodeReplay has already compared it, and its reader spans at least
  // these 8 bytes.
  in.Text(magic, sizeof kMagic);
  if (!in.Number(value, 2)) return kCut;
  if (value > kReplayFormat) {
    return "made by a newer VOLUKIRA! (replay format " + std::to_string(value) + ", this one reads " +
           std::to_string(kReplayFormat) + ")";
  }
  if (value == 0) return std::string("replay format 0 does not exist");
  if (!in.Number(value, 1)) return kCut;
  if (value > kMostVersionText) return "the game version is " + std::to_string(value) + " bytes long";
  // The || chain reads in file order and stops at the first field that does not fit; `value` holds
  // the pump count only once all three reads have passed.
  if (!in.Text(replay.game_version, value) || !in.Number(replay.seed, 8) || !in.Number(value, 4)) return kCut;
  replay.pump_count = static_cast<std::uint32_t>(value);
  return std::nullopt;
}

// How many records of `bytes_each` bytes follow, checked against the bytes left before
// anything is allocated for them.
std::optional<std::string> ReadCount(Reader& in, std::size_t bytes_each, const char* records, std::uint64_t& count) {
  if (!in.Number(count, 4)) return kCut;
  // The division rounds down to whole records: with 99 bytes left, 4 checkpoints of 20 bytes pass
  // and 5 are refused.
  if (count > in.Left() / bytes_each) {
    return "it claims " + std::to_string(count) + " " + records + ", more than the file holds";
  }
  return std::nullopt;
}

std::optional<std::string> ReadRuns(Reader& in, Replay& replay) {
  std::uint64_t count = 0;
  if (auto wrong = ReadCount(in, kRunBytes, "runs of key states", count)) return wrong;
  if (count == 0) return std::string("it holds no pump");
  replay.runs.resize(count);
  // Summed in 64 bits, so that a total past 32 bits cannot wrap round to a matching pump_count.
  std::uint64_t pumps = 0;
  for (PumpRun& run : replay.runs) {
    std::uint64_t state = 0;
    std::uint64_t length = 0;
    // The results need no test here: ReadCount has made sure that all the records fit.
    in.Number(state, 1);
    in.Number(length, 4);
    if (state > pump_state::kAll) return std::string("a key state has unknown bits");
    if (length == 0) return std::string("a run of key states is empty");
    run = {static_cast<std::uint8_t>(state), static_cast<std::uint32_t>(length)};
    pumps += length;
  }
  if (pumps != replay.pump_count) {
    return "its runs of key states add up to " + std::to_string(pumps) + " pumps, not " +
           std::to_string(replay.pump_count);
  }
  for (std::size_t i = 0; i < replay.runs.size(); ++i) {
    const bool last = i + 1 == replay.runs.size();
    const bool closed = replay.runs[i].state & pump_state::kClosed;
    // The closed bit must be set in the last run and in no earlier one, and that run must be one
    // pump long. States 0 for 3 pumps, then kClosed for 1, pass; kClosed for 2 is refused.
    if (closed != last || (last && replay.runs[i].length != 1)) {
      return std::string("the window is not closed exactly at its last pump");
    }
  }
  return std::nullopt;
}

std::optional<std::string> ReadCheckpoints(Reader& in, Replay& replay) {
  std::uint64_t count = 0;
  if (auto wrong = ReadCount(in, kCheckpointBytes, "checkpoints", count)) return wrong;
  if (count == 0) return std::string("it holds no checkpoint");
  replay.checkpoints.resize(count);
  std::uint32_t frames_before = 0;
  for (Checkpoint& checkpoint : replay.checkpoints) {
    std::uint64_t frames = 0;
    std::uint64_t frame_count = 0;
    std::uint64_t soul_count = 0;
    in.Number(frames, 4);
    in.Number(frame_count, 4);
    in.Number(soul_count, 4);
    in.Number(checkpoint.digest, 8);
    checkpoint.frames_shown = static_cast<std::uint32_t>(frames);
    checkpoint.frame_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(frame_count));
    checkpoint.soul_count = static_cast<std::int32_t>(static_cast<std::uint32_t>(soul_count));
    // Equal frame counts are allowed: a session that ends right after its 120th frame has one
    // checkpoint for that frame and another for the end.
    if (checkpoint.frames_shown < frames_before) return std::string("its checkpoints go back in time");
    frames_before = checkpoint.frames_shown;
  }
  // The reader stops four bytes short of the file's end, so the checkpoints must reach exactly to
  // the checksum.
  if (in.Left() != 0) return std::to_string(in.Left()) + " bytes more than its contents";
  return std::nullopt;
}

// The checksum stands in the four bytes after the contents.
std::optional<std::string> CheckTheSum(const std::vector<std::uint8_t>& bytes, std::size_t contents) {
  if (bytes.size() < contents + 4) return kCut;
  // A second reader over all the bytes, since the one in DecodeReplay cannot see the checksum.
  Reader in(bytes, bytes.size());
  std::string skipped;
  std::uint64_t stored = 0;
  in.Text(skipped, contents);
  in.Number(stored, 4);
  if (stored != Crc32(bytes.data(), contents)) return std::string("its checksum does not match: the file is damaged");
  return std::nullopt;
}

}  // namespace

std::optional<Replay> DecodeReplay(const std::vector<std::uint8_t>& bytes, std::string& error) {
  if (bytes.size() > kMostReplayBytes) return Unusable(error, "larger than any replay");
  if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
    return Unusable(error, "not a replay of VOLUKIRA! (no VOLUKRPL at its start)");
  }
  // Everything but the checksum at the end is read with bounds; the checksum comes last, so
  // that a cut file is called cut rather than damaged.
  Reader in(bytes, bytes.size() < sizeof kMagic + 4 ? bytes.size() : bytes.size() - 4);
  Replay replay;
  std::optional<std::string> wrong = ReadHeader(in, replay);
  if (!wrong) wrong = ReadRuns(in, replay);
  if (!wrong) wrong = ReadCheckpoints(in, replay);
  if (!wrong) wrong = CheckTheSum(bytes, in.At());
  if (wrong) return Unusable(error, *wrong);
  return replay;
}

std::optional<Replay> ReadReplayFile(const std::string& path, std::string& error) {
  // Read by the system's own calls (a name in UTF-8 on every system), up to a block past the
  // largest replay: never more than that is held.
  std::vector<std::uint8_t> bytes;
  std::string why;
  if (!ReadFileWhole(path, bytes, why, kMostReplayBytes)) return Unusable(error, why);
  if (bytes.size() > kMostReplayBytes) return Unusable(error, "larger than any replay");
  return DecodeReplay(bytes, error);
}

}  // namespace platform
