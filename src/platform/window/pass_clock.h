#pragma once
// Wall time of each drawing pass, for the render benchmark's breakdown of a frame: when on,
// each lap waits for the GL to finish the work queued so far, so the time a pass took on the
// (software) GPU lands in its own lap. Off, a lap costs nothing and returns 0.
#include <chrono>

#include "platform/window/gl.h"

namespace engine {

class PassClock {
 public:
  void Start(bool on) {
    on_ = on;
    if (on_) {
      glFinish();
      last_ = std::chrono::steady_clock::now();
    }
  }
  // Milliseconds since the last lap (or the start).
  double Lap() {
    if (!on_) return 0;
    glFinish();
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    return ms;
  }
  bool on() const { return on_; }

 private:
  bool on_ = false;
  std::chrono::steady_clock::time_point last_;
};

}  // namespace engine
