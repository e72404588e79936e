/*
 * Turns linear progress into eased progress, settling both ends of the range before any curve
 * formula runs.
 */
#include "platform/tween/easing.h"

#include <cmath>

#include "platform/core/math.h"

namespace engine {

float Ease(EaseType type, float t) {
  if (!(t > 0.0f)) return 0.0f;  // also catches NaN
  if (t >= 1.0f) return 1.0f;
  switch (type) {
    case EaseType::linear: return t;
    case EaseType::easeOutSine: return std::sin(t * kPi * 0.5f);
    // Tops out near 0.999, so the early return supplies the exact 1.
    case EaseType::easeOutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case EaseType::easeOutBack: {
      constexpr float s = 1.70158f;
      float u = t - 1.0f;
      return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case EaseType::easeOutElastic: {
      constexpr float period = 0.3f;
      constexpr float shift = period / 4.0f;
      // The quarter-period shift makes the sine -1 at t = 0, so the curve starts at 0.
      return std::pow(2.0f, -10.0f * t) * std::sin((t - shift) * (2.0f * kPi) / period) + 1.0f;
    }
  }
  return t;
}

}  // namespace engine
