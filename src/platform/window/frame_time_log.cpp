/*
 * Files each frame time twice: in a fixed histogram for session percentiles and in a short queue
 * with a running sum for the recent rate.
 */
#include "platform/window/frame_time_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {
constexpr double kRecentWindowMs = 500;
}

FrameTimeLog::FrameTimeLog() : bins_(kBins, 0) {}

void FrameTimeLog::Add(double ms) {
  if (!(ms >= 0)) ms = 0;  // NaN or a clock that stepped back counts as an instant frame
  // The limit is applied before the cast, so a huge time cannot overflow the int. 16.72 ms goes
  // into bin 334, which Percentile reports as its upper edge, 16.75.
  int bin = static_cast<int>(std::min(ms / kBinMilliseconds, static_cast<double>(kBins - 1)));
  ++bins_[bin];
  ++count_;
  recent_.push_back(ms);
  recentSum_ += ms;
  // Drops old frames only while the rest still cover the window: at 20 ms each, 25 remain. A
  // single longer frame stays.
  while (recent_.size() > 1 && recentSum_ - recent_.front() >= kRecentWindowMs) {
    recentSum_ -= recent_.front();
    recent_.pop_front();
  }
}

double FrameTimeLog::Percentile(double fraction) const {
  if (count_ == 0) return 0;
  auto wanted = static_cast<int64_t>(std::ceil(std::clamp(fraction, 0.0, 1.0) * static_cast<double>(count_)));
  // A fraction of 0 still needs one frame, or an empty first bin would match.
  wanted = std::max<int64_t>(wanted, 1);
  int64_t seen = 0;
  for (int i = 0; i < kBins; ++i) {
    seen += bins_[i];
    if (seen >= wanted) return (i + 1) * kBinMilliseconds;
  }
  return kBins * kBinMilliseconds;
}

double FrameTimeLog::recentMilliseconds() const {
  return recent_.empty() ? 0 : recentSum_ / static_cast<double>(recent_.size());
}

double FrameTimeLog::recentFps() const {
  double ms = recentMilliseconds();
  return ms > 0 ? 1000.0 / ms : 0;
}

std::string FrameTimeLog::Summary() const {
  if (count_ == 0) return "no frames drawn";
  char line[128];
  std::snprintf(line, sizeof line, "%lld frames: median %.2f ms, 99th percentile %.2f ms",
                static_cast<long long>(count_), Percentile(0.5), Percentile(0.99));
  return line;
}

}  // namespace engine
