// Replays: the random numbers every build agrees on, and the file format and its reader on
// broken files.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/common/random_numbers.h"
#include "platform/common/replay_file.h"
#include "replay_test_support.h"

namespace {

using platform::Checkpoint;
using platform::DecodeReplay;
using platform::EncodeReplay;
using platform::RandomNumbers;
using platform::Replay;
namespace pump_state = platform::pump_state;

// Pins both the seeding and the step of the generator, since each number follows from the state
// the one before left behind.
TEST(RandomNumbersTest, FirstNumbersOfSeed42AreThoseOfThePublishedGenerator) {
  RandomNumbers numbers(42);
  const std::uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (const std::uint32_t value : expected) EXPECT_EQ(numbers.Next(), value);
}

// The published outputs are far above 2^32 mod (maximum + 1), so none is drawn again: each draw
// is the output's remainder.
TEST(RandomNumbersTest, RangesOfTheGameMapThePublishedNumbersByTheirRemainder) {
  const std::uint32_t published[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  // A new generator for each maximum, so that every round starts again at the first published
  // number. That number, 0xa15c02b7, is 2707161783, which gives 0 for a maximum of 2 (remainder by
  // 3) and 1 for a maximum of 1.
  for (const int maximum : {600, 400, 2, 1}) {
    RandomNumbers numbers(42);
    for (const std::uint32_t value : published) {
      EXPECT_EQ(numbers.UpTo(maximum), static_cast<int>(value % static_cast<std::uint32_t>(maximum + 1)))
          << "maximum " << maximum;
    }
  }
  RandomNumbers numbers(42);
  EXPECT_EQ(numbers.UpTo(0), 0);
  // Had UpTo(0) drawn a number, the second published one would come here.
  EXPECT_EQ(numbers.Next(), published[0]) << "a maximum of 0 needs no number";
}

// A draw below 2^32 mod (maximum + 1) would make the low remainders likelier; it is drawn again.
TEST(RandomNumbersTest, TheFewOutputsThatWouldBiasARangeAreDrawnAgain) {
  // For 0..0x5FFFFFFF, 2^32 mod 0x60000000 is 0x40000000: a quarter of all outputs are drawn
  // again, so twenty draws are bound to meet the rule.
  RandomNumbers numbers(42);
  // A second generator of the same seed, on which the loop below repeats the rule by hand. Should
  // UpTo skip one number more or fewer than the loop, the two would fall out of step and the draws
  // after it would differ as well.
  RandomNumbers raw(42);
  int drawn_again = 0;
  for (int i = 0; i < 20; ++i) {
    std::uint32_t value = raw.Next();
    // Dropping the outputs below 0x40000000 leaves 0xC0000000 of them, exactly two full spans of
    // 0x60000000, so every remainder is equally likely.
    for (; value < 0x40000000u; value = raw.Next()) ++drawn_again;
    EXPECT_EQ(numbers.UpTo(0x5FFFFFFF), static_cast<int>(value % 0x60000000u));
  }
  // Without a single number drawn again, the comparisons above would hold for a plain remainder
  // too and prove nothing about the rule.
  EXPECT_GT(drawn_again, 0);
}

TEST(RandomNumbersTest, EveryValueUpToTheMaximumComesEvenly) {
  RandomNumbers numbers(2024);
  for (const int maximum : {1, 2, 400, 600}) {
    std::vector<int> seen(static_cast<std::size_t>(maximum) + 1);
    // An average of 200 draws a value, whatever the range: a maximum of 400 has 401 counters and
    // takes 80200 draws. The seed is fixed, so the counts come out the same on every run and the
    // wide limits below cannot fail by chance.
    const int draws = 200 * (maximum + 1);
    for (int i = 0; i < draws; ++i) {
      const int value = numbers.UpTo(maximum);
      // Asserted rather than expected, because the value is used as an index just after.
      ASSERT_GE(value, 0);
      ASSERT_LE(value, maximum);
      ++seen[static_cast<std::size_t>(value)];
    }
    for (const int count : seen) {
      EXPECT_GT(count, 100) << "maximum " << maximum;
      EXPECT_LT(count, 300) << "maximum " << maximum;
    }
  }
}

TEST(RandomNumbersTest, SeedsGiveTheirOwnSequences) {
  RandomNumbers a(1);
  RandomNumbers b(2);
  // Has the seed of the first generator and must follow it number for number, while the second one
  // is only compared for chance matches.
  RandomNumbers again(1);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t first = a.Next();
    same += first == b.Next();
    EXPECT_EQ(first, again.Next());
  }
  // Two unlike sequences may still meet by chance, so up to two equal numbers in the hundred are
  // let pass.
  EXPECT_LT(same, 3);
}

using replay_test::Resealed;
using replay_test::SmallReplay;

TEST(ReplayFormatTest, WhatIsEncodedDecodesTheSame) {
  const Replay replay = SmallReplay();
  std::string error;
  const std::optional<Replay> decoded = DecodeReplay(EncodeReplay(replay), error);
  // Ends the test on a refusal, before the empty optional is read below.
  ASSERT_TRUE(decoded) << error;
  EXPECT_EQ(decoded->game_version, replay.game_version);
  EXPECT_EQ(decoded->seed, replay.seed);
  EXPECT_EQ(decoded->pump_count, replay.pump_count);
  // The loop reads both lists by one index, so their lengths must agree first.
  ASSERT_EQ(decoded->runs.size(), replay.runs.size());
  for (std::size_t i = 0; i < replay.runs.size(); ++i) {
    EXPECT_EQ(decoded->runs[i].state, replay.runs[i].state);
    EXPECT_EQ(decoded->runs[i].length, replay.runs[i].length);
  }
  EXPECT_EQ(decoded->checkpoints, replay.checkpoints);
}

TEST(ReplayFormatTest, TheLayoutIsTheDocumentedOne) {
  // Read byte by byte rather than through the decoder, since an encoder and a decoder that changed
  // together would still agree with each other. For this replay the sum at the end is 95 bytes.
  const std::vector<std::uint8_t> bytes = EncodeReplay(SmallReplay());
  const std::string magic(bytes.begin(), bytes.begin() + 8);
  EXPECT_EQ(magic, "VOLUKRPL");
  EXPECT_EQ(bytes[8] | bytes[9] << 8, 1) << "format version";
  // The text has its length in front and no fixed width, so the seed starts at 11 + 5 = 16 for
  // this version only.
  EXPECT_EQ(bytes[10], 5) << "length of the game version";
  EXPECT_EQ(std::string(bytes.begin() + 11, bytes.begin() + 16), "1.2.3");
  EXPECT_EQ(bytes[16], 0x88) << "seed, little-endian";
  // magic, format, version, seed, pumps, runs (3 of 5 bytes), checkpoints (2 of 20), checksum
  EXPECT_EQ(bytes.size(), 8u + 2 + 1 + 5 + 8 + 4 + 4 + 3 * 5 + 4 + 2 * 20 + 4);
}

// One way to spoil a good file. The function takes its bytes by value, so it can change them
// freely and the good encoding serves the next case. Where the damage lies in the contents,
// Resealed makes the checksum fit again, or the reader could stop at the checksum and never come
// to the fault meant.
struct BrokenCase {
  const char* name;
  std::function<std::vector<std::uint8_t>(std::vector<std::uint8_t>)> break_it;
  const char* error;  // a part of what the reader says
};

// Offsets in SmallReplay's encoding.
constexpr std::size_t kPumpCountAt = 24;
// Counted from the front: magic 8, format 2, version 1 + 5, seed 8 and pump count 4 make 28. These
// offsets move if SmallReplay's version text changes its length.
constexpr std::size_t kRunCountAt = 28;
// A run is one byte of state and four of length. So + 1 is the first run's length, and + 10 is the
// state of the third run, the one that closes the window.
constexpr std::size_t kFirstRunAt = 32;
// After three runs: 32 + 15 = 47, which puts the first checkpoint at 51.
constexpr std::size_t kCheckpointCountAt = kFirstRunAt + 3 * 5;
constexpr std::size_t kFirstCheckpointAt = kCheckpointCountAt + 4;

void Put32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// One broken file a line.
// clang-format off
const BrokenCase kBrokenCases[] = {
    {"empty", [](auto) { return std::vector<std::uint8_t>{}; }, "not a replay"},
    {"wrong magic", [](auto b) { b[0] = 'X'; return b; }, "not a replay"},
    {"newer format", [](auto b) { b[8] = 2; return Resealed(b); }, "newer VOLUKIRA! (replay format 2"},
    {"format zero", [](auto b) { b[8] = 0; return Resealed(b); }, "format 0"},
    {"cut in the header", [](auto b) { b.resize(14); return b; }, "cut short"},
    {"an over-long version text", [](auto b) {
       // With a length of 5, 28 letters go in at byte 16, right behind the text, and make it 33
       // bytes. The fields after it move along unharmed, so the length is the only thing wrong.
       const std::size_t length = b[10];  // the version's length, after the magic and the format
       b.insert(b.begin() + 11 + length, 33 - length, 'x');
       b[10] = 33;
       return Resealed(b);
     },
     "the game version is 33 bytes long"},
    {"cut in the runs", [](auto b) { b.resize(kFirstRunAt + 7); return b; }, "more than the file holds"},
    {"cut in the checkpoints", [](auto b) { b.resize(kFirstCheckpointAt + 30); return b; }, "more than"},
    {"cut before the checksum", [](auto b) { b.resize(b.size() - 2); return b; }, ""},
    {"bad checksum", [](auto b) { b.back() ^= 1; return b; }, "checksum does not match"},
    {"a flipped bit in a checkpoint", [](auto b) { b[kFirstCheckpointAt + 9] ^= 4; return b; }, "checksum"},
    {"huge run count", [](auto b) { Put32(b, kRunCountAt, 0xFFFFFFFF); return Resealed(b); }, "more than the file"},
    {"huge checkpoint count", [](auto b) { Put32(b, kCheckpointCountAt, 0x40000000); return Resealed(b); },
     "more than the file"},
    {"runs that do not add up", [](auto b) { Put32(b, kPumpCountAt, 99); return Resealed(b); }, "add up to"},
    {"an empty run", [](auto b) { Put32(b, kFirstRunAt + 1, 0); return Resealed(b); }, "empty"},
    {"unknown key bits", [](auto b) { b[kFirstRunAt] = 0x80; return Resealed(b); }, "unknown bits"},
    {"closed before the end", [](auto b) { b[kFirstRunAt] |= pump_state::kClosed; return Resealed(b); },
     "not closed exactly at its last pump"},
    {"never closed", [](auto b) { b[kFirstRunAt + 10] = 0; return Resealed(b); }, "not closed exactly"},
    {"checkpoints going back", [](auto b) { Put32(b, kFirstCheckpointAt, 500); return Resealed(b); },
     "back in time"},
    {"no checkpoint", [](auto b) {
       // Cuts the file behind the checkpoint count, at 51 bytes, and sets the count to 0. The four
       // bytes added next are room for the checksum, which Resealed writes over the last four
       // bytes whatever they hold.
       b.resize(kCheckpointCountAt + 4);
       Put32(b, kCheckpointCountAt, 0);
       b.resize(b.size() + 4);
       return Resealed(b);
     },
     "no checkpoint"},
    {"bytes after the contents", [](auto b) { b.insert(b.end() - 4, 7); return Resealed(b); }, "1 bytes more"},
    {"larger than any replay",
     [](auto b) {
       // One byte over the limit. The checksum is not made to match, as the size alone is to be
       // the reason given.
       b.resize(platform::kMostReplayBytes + 1);
       return b;
     },
     "larger than any replay"},
};
// clang-format on

TEST(ReplayFormatTest, BrokenFilesAreRefusedWithWhatIsWrong) {
  const std::vector<std::uint8_t> good = EncodeReplay(SmallReplay());
  for (const BrokenCase& c : kBrokenCases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_FALSE(DecodeReplay(c.break_it(good), error).has_value());
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
    // A refusal has to come with words, whatever part of them the case asks for.
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
