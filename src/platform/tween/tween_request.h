#pragma once
// A tween request read from its keys once, with every bad key or value reported: the
// service works from this, never from the raw keys.
#include <optional>
#include <string>

#include "platform/core/math.h"
#include "platform/tween/tween.h"
#include "platform/tween/tween_args.h"

namespace engine {

class GameObject;

struct TweenRequest {
  TweenMethod method = TweenMethod::MoveTo;
  // Per-axis targets (To) or offsets (By); an empty axis keeps its start value.
  std::optional<float> axis[3];
  float time = 1.0f;
  std::optional<float> speed;    // units or degrees per second, above 0
  float delay = 0.0f;
  bool isLocal = false;
  EaseType ease = EaseType::easeOutExpo;
  LoopType loop = LoopType::none;
  std::string onComplete;
  GameObject* onCompleteTarget = nullptr;  // null: the tweened object
  bool hasCompleteTarget = false;
};

// Reads the keys for `method`. Problems (unknown keys, wrong value types, negative or
// non-finite numbers, unknown curve or loop names) go to the log with `objectName` and the
// key, and the default is used instead.
TweenRequest ReadTweenRequest(TweenMethod method, const TweenArgs& args, const std::string& objectName);

const char* TweenMethodName(TweenMethod m);

}  // namespace engine
