// The window's frame-time log: percentiles over a whole session and the recent rate.
#include <gtest/gtest.h>

#include "platform/window/frame_time_log.h"

namespace engine::testing {
namespace {

TEST(FrameTimeLogTest, MedianAndTailOfASessionWithHitches) {
  FrameTimeLog log;
  EXPECT_EQ(log.Percentile(0.5), 0);
  EXPECT_EQ(log.Summary(), "no frames drawn");
  for (int i = 0; i < 990; ++i) log.Add(16.6);
  for (int i = 0; i < 10; ++i) log.Add(100.0);
  EXPECT_NEAR(log.Percentile(0.5), 16.6, FrameTimeLog::kBinMilliseconds + 1e-9);
  EXPECT_NEAR(log.Percentile(0.99), 16.6, FrameTimeLog::kBinMilliseconds + 1e-9);
  EXPECT_NEAR(log.Percentile(1.0), 100.0, FrameTimeLog::kBinMilliseconds + 1e-9);
  log.Add(5000);  // a stall beyond the last bin still counts, at the bins' end
  log.Add(-3);    // a clock that stepped back is an instant frame, not a crash
  EXPECT_EQ(log.count(), 1002);
  EXPECT_DOUBLE_EQ(log.Percentile(1.0), FrameTimeLog::kBins * FrameTimeLog::kBinMilliseconds);
  EXPECT_NE(log.Summary().find("1002 frames: median 16.6"), std::string::npos) << log.Summary();
}

TEST(FrameTimeLogTest, RecentRateFollowsTheLastHalfSecond) {
  FrameTimeLog log;
  for (int i = 0; i < 100; ++i) log.Add(50);  // 20 fps for five seconds
  EXPECT_NEAR(log.recentFps(), 20, 0.01);
  for (int i = 0; i < 60; ++i) log.Add(1000.0 / 60);  // then a second at 60
  EXPECT_NEAR(log.recentFps(), 60, 0.5);
}

}  // namespace
}  // namespace engine::testing
