// The replay reader against damaged files: a valid replay is mutated at random (bytes flipped,
// the file cut, counts and lengths inflated) a fixed number of times, and each result is read.
// Built with AddressSanitizer and UndefinedBehaviorSanitizer, so that a read out of bounds, an
// overflow or a leak fails the run. What the reader accepts must hold together.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/common/random_numbers.h"
#include "platform/common/replay_file.h"
#include "replay_test_support.h"

namespace {

constexpr int kCases = 200000;

std::vector<std::uint8_t> Mutated(const std::vector<std::uint8_t>& good, platform::RandomNumbers& random) {
  std::vector<std::uint8_t> bytes = good;
  const int mutations = 1 + random.UpTo(3);
  for (int m = 0; m < mutations && !bytes.empty(); ++m) {
    const auto at = static_cast<std::size_t>(random.UpTo(static_cast<int>(bytes.size()) - 1));
    switch (random.UpTo(4)) {
      case 0:  // a flipped bit
        bytes[at] ^= static_cast<std::uint8_t>(1 << random.UpTo(7));
        break;
      case 1:  // a random byte
        bytes[at] = static_cast<std::uint8_t>(random.UpTo(255));
        break;
      case 2:  // cut
        bytes.resize(at);
        break;
      case 3:  // a count or length inflated
        for (std::size_t i = at; i < at + 4 && i < bytes.size(); ++i) bytes[i] = 0xFF;
        break;
      default:  // bytes added
        bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::size_t>(random.UpTo(40)),
                     static_cast<std::uint8_t>(random.UpTo(255)));
        break;
    }
  }
  // Half the time the checksum is made to match, so that the structure itself is tried.
  return random.UpTo(1) == 0 ? replay_test::Resealed(bytes) : bytes;
}

bool HoldsTogether(const platform::Replay& replay) {
  std::uint64_t pumps = 0;
  for (const platform::PumpRun& run : replay.runs) pumps += run.length;
  return pumps == replay.pump_count && !replay.runs.empty() && !replay.checkpoints.empty() &&
         (replay.runs.back().state & platform::pump_state::kClosed);
}

}  // namespace

int main() {
  platform::Replay replay = replay_test::SmallReplay();
  for (int i = 0; i < 30; ++i) replay.checkpoints.push_back({static_cast<std::uint32_t>(62 + i), i, i, 7u * i});
  const std::vector<std::uint8_t> good = platform::EncodeReplay(replay);
  platform::RandomNumbers random(20261213);
  int refused = 0;
  int accepted = 0;
  for (int i = 0; i < kCases; ++i) {
    std::string error;
    const std::optional<platform::Replay> read = platform::DecodeReplay(Mutated(good, random), error);
    if (!read) {
      if (error.empty()) {
        std::printf("case %d: refused without saying why\n", i);
        return 1;
      }
      ++refused;
    } else if (!HoldsTogether(*read)) {
      std::printf("case %d: accepted a replay that does not hold together\n", i);
      return 1;
    } else {
      ++accepted;
    }
  }
  std::printf("%d mutated replays: %d refused, %d accepted and whole\n", kCases, refused, accepted);
  return refused > kCases / 2 ? 0 : 1;
}
