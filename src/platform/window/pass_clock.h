#pragma once
// Wall time of each drawing pass, for the render benchmark's breakdown of a frame: when on,
// each lap waits for the GL to finish the work queued so far, so the time a pass took on the
// (software) GPU lands in its own lap. Off, a lap costs nothing and returns 0. Each lap also
// keeps the CPU time the whole process spent in it (the software GPU's drawing threads
// included), which a busy machine's other work stretches far less than the wall time, and the
// calling thread's own, where a software GPU shades the vertices and sets up the triangles.
#include <chrono>
#include <ctime>

#include "platform/window/gl.h"

namespace engine {

class PassClock {
 public:
  void Start(bool on) {
    on_ = on;
    if (on_) {
      glFinish();
      last_ = std::chrono::steady_clock::now();
      lastCpu_ = ProcessCpuMs();
      lastThread_ = ThreadCpuMs();
    }
  }
  // Milliseconds since the last lap (or the start).
  double Lap() {
    if (!on_) return 0;
    glFinish();
    auto now = std::chrono::steady_clock::now();
    double ms = std::chrono::duration<double, std::milli>(now - last_).count();
    last_ = now;
    double cpu = ProcessCpuMs();
    lapCpuMs_ = cpu - lastCpu_;
    lastCpu_ = cpu;
    double thread = ThreadCpuMs();
    lapThreadMs_ = thread - lastThread_;
    lastThread_ = thread;
    return ms;
  }
  // The process's CPU milliseconds over the last lap.
  double lapCpuMs() const { return on_ ? lapCpuMs_ : 0; }
  // The calling thread's CPU milliseconds over the last lap.
  double lapThreadMs() const { return on_ ? lapThreadMs_ : 0; }
  bool on() const { return on_; }

  static double ProcessCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  }
  static double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
  }

 private:
  bool on_ = false;
  std::chrono::steady_clock::time_point last_;
  double lastCpu_ = 0, lapCpuMs_ = 0;
  double lastThread_ = 0, lapThreadMs_ = 0;
};

}  // namespace engine
