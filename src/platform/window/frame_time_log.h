#pragma once
// Frame times of a window session: the rate over the last half second for an on-screen
// counter, and the median and 99th percentile over the whole session for a report on exit.
// Times go into 0.05 ms bins (up to a second), so a session of any length keeps a fixed size.
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {

class FrameTimeLog {
 public:
  FrameTimeLog();
  void Add(double milliseconds);
  int64_t count() const { return count_; }
  // The frame time at or below which `fraction` of the frames came (0.5 the median), to the
  // bin's width; 0 with no frames.
  double Percentile(double fraction) const;
  // Frames per second and mean frame time over the last half second.
  double recentFps() const;
  double recentMilliseconds() const;
  // "1234 frames: median 16.7 ms, 99th percentile 18.2 ms" (or that there were none).
  std::string Summary() const;

  static constexpr double kBinMilliseconds = 0.05;
  static constexpr int kBins = 20000;  // the last bin holds every frame of a second or more

 private:
  std::vector<int64_t> bins_;
  int64_t count_ = 0;
  std::deque<double> recent_;
  double recentSum_ = 0;
};

}  // namespace engine
