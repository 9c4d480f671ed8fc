// The frame pacing's arithmetic on a made-up clock of a billion ticks a second, where one
// sixtieth of a second is not a whole number of ticks.
#include "platform/common/frame_pacer.h"

#include <gtest/gtest.h>

#include <cstdint>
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
                             // After a stall the late frame is shown at once and the beat starts again from it.
                             PacingCase{"Stall",
                                        {{kStart, kStart},
                                         {kStart + 100'000'000, kStart + 100'000'000},
                                         {kStart + 100'000'001, kStart + 100'000'000 + kPeriod},
                                         {kStart + 100'000'002, kStart + 100'000'000 + 2 * kSecond / 60}}},
                             // Ready exactly a period after its deadline still keeps the beat.
                             PacingCase{"LateByExactlyAFrame",
                                        {{kStart, kStart}, {kStart + 2 * kPeriod, kStart + kPeriod}}}),
                         [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

}  // namespace
