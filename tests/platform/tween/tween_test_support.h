#pragma once
// Shared bits of the tween tests: a world on the simulated clock and rotation checks.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/tween/tween.h"

namespace tween_test {

// Degrees between two rotations (0 when they are the same rotation).
inline float DegreesBetween(const engine::Quaternion& a, const engine::Quaternion& b) {
  float d = std::fabs(engine::Quaternion::Dot(a.normalized(), b.normalized()));
  return 2.0f * std::acos(std::fmin(1.0f, d)) * engine::kRad2Deg;
}

class TweenWorld : public ::testing::Test {
 protected:
  TweenWorld() { engine::LogSink::Instance().Clear(); }
  ~TweenWorld() override { engine::LogSink::Instance().Clear(); }
  // Runs frames of 1/60 s until `seconds` more real time has passed.
  void Run(double seconds) { world.RunFor(seconds); }
  engine::World world;
};

}  // namespace tween_test
