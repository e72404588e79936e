#pragma once
// The easing curves: progress 0..1 in, eased progress out (0 at 0 and 1 at 1; the back and
// elastic curves overshoot 1 on the way).
#include "platform/tween/tween_args.h"

namespace engine {

float Ease(EaseType type, float t);

}  // namespace engine
