#pragma once
// The one seeded random source behind every "random integer in a half-open range" call.
// The mapping from the generator to a range is written here, not left to the standard
// library's distributions, so a seed gives the same race on every compiler.
#include <cstdint>
#include <random>

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  // min <= result < maxExclusive; returns min when the range is empty.
  static int Range(int min, int maxExclusive);
  // min <= result <= max.
  static float Range(float min, float max);
  // 0 <= result <= 1.
  static float value();

 private:
  static std::mt19937& Generator();
};

}  // namespace engine
