// The frame pacing's arithmetic on a made-up clock of a billion ticks a second, where one
// sixtieth of a second is not a whole number of ticks.
#include "platform/common/frame_pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

using platform::FramePacer;

constexpr std::uint64_t kSecond = 1'000'000'000;
constexpr std::uint64_t kStart = 5 * kSecond;
constexpr std::uint64_t kPeriod = kSecond / 60;  // 16'666'666, a third of a tick short

TEST(FramePacerTest, DeadlinesKeepTheBeatWithoutDrift) {
  FramePacer pacer(kSecond, 60);
  std::uint64_t deadline = pacer.Deadline(kStart);
  EXPECT_EQ(deadline, kStart);
  for (int frame = 1; frame <= 600; ++frame) {
    deadline = pacer.Deadline(deadline);  // each frame is ready just in time
    ASSERT_EQ(deadline, kStart + frame * kSecond / 60) << frame;
  }
  EXPECT_EQ(deadline, kStart + 10 * kSecond);
}

// A frame's `now` and the deadline the pacer gives it, frame after frame from kStart.
struct Step {
  std::uint64_t now;
  std::uint64_t deadline;
};
struct PacingCase {
  const char* name;
  std::vector<Step> steps;
};

class FramePacerCaseTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerCaseTest, GivesEachFrameItsDeadline) {
  FramePacer pacer(kSecond, 60);
  int frame = 0;
  for (const Step& step : GetParam().steps) {
    EXPECT_EQ(pacer.Deadline(step.now), step.deadline) << "frame " << frame;
    ++frame;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerCaseTest,
                         ::testing::Values(
                             // A frame ready early waits for its deadline.
                             PacingCase{"Early", {{kStart, kStart}, {kStart + 1000, kStart + kPeriod}}},
                             // A frame late by less than a period is shown at once, and the next keeps the beat.
                             PacingCase{"LateByLessThanAFrame",
                                        {{kStart, kStart},
                                         {kStart + kPeriod + 10'000'000, kStart + kPeriod},
                                         {kStart + kPeriod + 12'000'000, kStart + 2 * kSecond / 60}}},
                             // A frame late by several periods keeps the beat (the frames after it are
                             // dropped to catch up: see below).
                             PacingCase{"LateBySeveralFrames",
                                        {{kStart, kStart},
                                         {kStart + 100'000'000, kStart + kPeriod},
                                         {kStart + 100'000'001, kStart + 2 * kSecond / 60}}},
                             // Late by almost a quarter of a second, it still keeps the beat.
                             PacingCase{"LateByAQuarterSecond",
                                        {{kStart, kStart},
                                         {kStart + 260'000'000, kStart + kPeriod},
                                         {kStart + 260'000'001, kStart + 2 * kSecond / 60}}},
                             // After a longer stall the late frame is shown at once and the beat starts again
                             // from it.
                             PacingCase{"Stall",
                                        {{kStart, kStart},
                                         {kStart + 300'000'000, kStart + 300'000'000},
                                         {kStart + 300'000'001, kStart + 300'000'000 + kPeriod},
                                         {kStart + 300'000'002, kStart + 300'000'000 + 2 * kSecond / 60}}},
                             // Ready exactly a period after its deadline still keeps the beat.
                             PacingCase{"LateByExactlyAFrame",
                                        {{kStart, kStart}, {kStart + 2 * kPeriod, kStart + kPeriod}}}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// The game's loop on a made-up clock: each frame of play asks whether it is drawn, runs its
// update (`update` ticks), draws if it may (`drawing` ticks), then presents: a drawn frame waits
// for its deadline, a dropped one goes straight on.
struct Played {
  int updates = 0;
  int drawn = 0;
  int most_dropped_in_a_row = 0;
  std::uint64_t ended = 0;  // the clock when the last frame was presented
};

// Every `stall_every` frames (0: never), one frame's update takes `stall` ticks more.
Played PlayFor(std::uint64_t duration, std::uint64_t update, std::uint64_t drawing, int stall_every = 0,
               std::uint64_t stall = 0) {
  FramePacer pacer(kSecond, 60);
  Played played;
  std::uint64_t now = kStart;
  int dropped_in_a_row = 0;
  while (now < kStart + duration) {
    const bool drawn = pacer.DrawsFrame(now);
    now += update;
    ++played.updates;
    if (stall_every > 0 && played.updates % stall_every == 0) now += stall;
    if (drawn) {
      now += drawing;
      now = std::max(now, pacer.Deadline(now));
      ++played.drawn;
      dropped_in_a_row = 0;
    } else {
      pacer.Deadline(now);
      played.most_dropped_in_a_row = std::max(played.most_dropped_in_a_row, ++dropped_in_a_row);
    }
    played.ended = now;
  }
  return played;
}

constexpr std::uint64_t kMinute = 60 * kSecond;
constexpr std::uint64_t kMillisecond = kSecond / 1000;

struct CostCase {
  const char* name;
  std::uint64_t update, drawing;  // what a frame's update and its drawing cost
  int least_drawn, most_drawn;    // frames drawn in the minute
};

class FramePacerCostTest : public ::testing::TestWithParam<CostCase> {};

// Whatever the drawing costs, a minute of play is 3600 updates: late frames are left undrawn,
// never un-updated, and the picture still moves several times a second.
TEST_P(FramePacerCostTest, AMinuteOfPlayIsSixtyUpdatesASecond) {
  const CostCase& costs = GetParam();
  const Played played = PlayFor(kMinute, costs.update, costs.drawing);
  // Give or take the frames of the last drawing, which the minute may end in the middle of.
  EXPECT_NEAR(played.updates, 3600, FramePacer::kMostDroppedInARow + 1);
  EXPECT_GE(played.drawn, costs.least_drawn);
  EXPECT_LE(played.drawn, costs.most_drawn);
  EXPECT_LE(played.most_dropped_in_a_row, FramePacer::kMostDroppedInARow);
}

INSTANTIATE_TEST_SUITE_P(Cases, FramePacerCostTest,
                         ::testing::Values(
                             // Drawing in time: every frame is drawn.
                             CostCase{"Cheap", 1 * kMillisecond, 5 * kMillisecond, 3600, 3601},
                             // Drawing a little slower than a period: most frames are drawn, some dropped.
                             CostCase{"JustTooSlow", 1 * kMillisecond, 17 * kMillisecond, 1700, 3599},
                             // Drawing takes two periods: about one frame in three is drawn.
                             CostCase{"TwoPeriods", 1 * kMillisecond, 33 * kMillisecond, 1000, 1800},
                             // Drawing takes four periods: the picture moves about twelve times a second.
                             CostCase{"FourPeriods", 1 * kMillisecond, 66 * kMillisecond, 600, 900}),
                         [](const ::testing::TestParamInfo<CostCase>& info) { return std::string(info.param.name); });

// A machine whose updates alone take longer than a period: the game slows down, one update after
// another (none skipped, the clock decides nothing), and the picture keeps moving.
TEST(FramePacerTest, UpdatesTooSlowForTheClockSlowTheGameButNeverStopIt) {
  const std::uint64_t update = 20 * kMillisecond;  // 50 updates a second at best
  const Played played = PlayFor(kMinute, update, 5 * kMillisecond);
  EXPECT_GT(played.updates, 2400);
  EXPECT_LT(played.updates, 3000);
  EXPECT_GT(played.drawn, played.updates / (FramePacer::kMostDroppedInARow + 1) - 1);
  EXPECT_LE(played.most_dropped_in_a_row, FramePacer::kMostDroppedInARow);
}

// A machine that stalls now and then (busy elsewhere for a moment, a present that waited) makes up
// for each stall of up to a quarter of a second: the frames after it are dropped until the game is
// on the beat again, and a minute of play is still 3600 updates. A longer stall costs its time.
TEST(FramePacerTest, StallsOfUpToAQuarterSecondAreMadeUp) {
  for (const int stall_ms : {50, 150, 230}) {
    const Played played = PlayFor(kMinute, 1 * kMillisecond, 5 * kMillisecond, 60, stall_ms * kMillisecond);
    EXPECT_NEAR(played.updates, 3600, FramePacer::kMostDroppedInARow + 1) << stall_ms << " ms";
    EXPECT_LE(played.most_dropped_in_a_row, FramePacer::kMostDroppedInARow) << stall_ms << " ms";
  }
  const Played stalled = PlayFor(kMinute, 1 * kMillisecond, 5 * kMillisecond, 60, 400 * kMillisecond);
  EXPECT_NEAR(stalled.updates, 3600 / 1.4, 60) << "a stall of 0.4 s after every 60 updates: 60 updates in 1.4 s";
}

// A frame of play that starts within a period of its moment is drawn (the frames after it catch up
// by waiting less); one that starts later is dropped, until one starts in time again.
TEST(FramePacerTest, DropsOnlyFramesThatStartMoreThanAPeriodLate) {
  FramePacer pacer(kSecond, 60);
  EXPECT_TRUE(pacer.DrawsFrame(kStart));
  EXPECT_EQ(pacer.Deadline(kStart), kStart);
  // Frame 1, due at 16.7 ms, finishes late, at 45 ms (a timer woke late): shown at once, the beat kept.
  EXPECT_TRUE(pacer.DrawsFrame(kStart + 1 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(kStart + 45 * kMillisecond), kStart + kPeriod);
  // Frame 2, due at 33.3 ms, starts at 45: late by less than a period, drawn, and shown at once.
  EXPECT_TRUE(pacer.DrawsFrame(kStart + 45 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(kStart + 47 * kMillisecond), kStart + 2 * kSecond / 60);
  // Frame 3, due at 50 ms, is ready before its moment again and waits for it.
  EXPECT_TRUE(pacer.DrawsFrame(kStart + 47 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(kStart + 48 * kMillisecond), kStart + 3 * kSecond / 60);
  // Frame 4, due at 66.7 ms, finishes at 140 ms: shown at once, the beat still kept.
  EXPECT_TRUE(pacer.DrawsFrame(kStart + 50 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(kStart + 140 * kMillisecond), kStart + 4 * kSecond / 60);
  // Frames 5, 6 and 7, due at 83.3, 100 and 116.7 ms, start more than a period after it: dropped.
  for (const std::uint64_t starts : {141, 142, 143}) {
    EXPECT_FALSE(pacer.DrawsFrame(kStart + starts * kMillisecond)) << starts;
    pacer.Deadline(kStart + starts * kMillisecond);
  }
  // Frame 8, due at 133.3 ms, starts at 144: within a period of its moment, drawn.
  EXPECT_TRUE(pacer.DrawsFrame(kStart + 144 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(kStart + 145 * kMillisecond), kStart + 8 * kSecond / 60);
}

// After the game stood still (paused, in the background) the beat starts again: the frames that
// follow are drawn and shown at their own pace, none dropped to make up for the pause.
TEST(FramePacerTest, ARestartDropsNothing) {
  FramePacer pacer(kSecond, 60);
  pacer.DrawsFrame(kStart);
  pacer.Deadline(kStart);
  pacer.Restart();
  const std::uint64_t resumed = kStart + 50 * kMillisecond;  // three periods later
  EXPECT_TRUE(pacer.DrawsFrame(resumed));
  EXPECT_EQ(pacer.Deadline(resumed + kMillisecond), resumed + kMillisecond);
  EXPECT_TRUE(pacer.DrawsFrame(resumed + 2 * kMillisecond));
  EXPECT_EQ(pacer.Deadline(resumed + 3 * kMillisecond), resumed + kMillisecond + kPeriod);
}

}  // namespace
