/*
 * Serves every draw from one shared generator, which starts from a fixed seed until InitState
 * reseeds it.
 */
#include "platform/core/random.h"

namespace engine {

std::mt19937& Random::Generator() {
  static std::mt19937 gen(12345u);
  return gen;
}

void Random::InitState(uint32_t seed) { Generator().seed(seed); }

int Random::Range(int min, int maxExclusive) {
  if (maxExclusive <= min) return min;
  // Widened before subtracting: from -2000000000 to 2000000000 the span overflows an int.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - min);
  uint64_t draw = (static_cast<uint64_t>(Generator()()) << 32) | Generator()();
  return static_cast<int>(static_cast<int64_t>(min) + static_cast<int64_t>(draw % span));
}

// Keeps 24 bits, which a float holds exactly.
float Random::value() { return static_cast<float>(Generator()() >> 8) / static_cast<float>(1u << 24); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

}  // namespace engine
