#pragma once
// Frame time, game time and real time. Game time follows timeScale; real time does not.
// The World advances these once a frame from its clock.
#include <chrono>
#include <cstdint>

namespace engine {

struct Time {
  static float deltaTime;           // scaled frame time (real frame time capped at maximumDeltaTime)
  static float unscaledDeltaTime;   // real frame time, capped
  static float timeScale;           // 1 normal, 0.01 paused game, 0 frozen
  static double time;               // game time since start
  static double unscaledTime;       // real time since start, as frames saw it
  static double fixedTime;          // game time of the current or last fixed step
  static float fixedDeltaTime;      // 0.02 s of game time
  static float maximumDeltaTime;    // 1/3 s
  static double realtimeSinceStartup;
  static int64_t frameCount;
  static bool inFixedTimeStep;
  static void Reset();
};

// Where real time comes from: the wall clock in a window, a stepped clock headless.
class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;           // seconds
  virtual double NextFrameTime() = 0; // advances (simulated) or reads (wall) the time of the next frame
};

class SimulatedClock : public Clock {
 public:
  explicit SimulatedClock(double frameSeconds = 1.0 / 60.0) : frame_(frameSeconds) {}
  double Now() override { return now_; }
  double NextFrameTime() override { now_ += frame_; return now_; }
  void SetFrameSeconds(double s) { frame_ = s; }
  double frameSeconds() const { return frame_; }
  void Advance(double s) { now_ += s; }

 private:
  double now_ = 0;
  double frame_;
};

class WallClock : public Clock {
 public:
  WallClock() : start_(std::chrono::steady_clock::now()) {}
  double Now() override {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
  }
  double NextFrameTime() override { return Now(); }

 private:
  std::chrono::steady_clock::time_point start_;
};

}  // namespace engine
