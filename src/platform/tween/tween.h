#pragma once
// The tween service as game code calls it: animate one object's position, scale or
// rotation to (or by) target values.
//
//   Tween::MoveTo(obj, Tween::Hash("y", 15.0f, "time", 0.5f, "islocal", true,
//                                  "easetype", "linear", "oncomplete", "ShowControlles",
//                                  "oncompletetarget", controllerObject));
//
// Keys (any letter case):
//   "x", "y", "z"      target of that component (position, scale, or angle in degrees);
//                      components not given keep their value at the tween's start
//   "position"         MoveTo: the whole target position (x/y/z given as well override it)
//   "scale"            ScaleTo: the whole target scale
//   "rotation"         RotateTo: the whole target angles in degrees
//   "amount"           MoveBy / RotateBy: the whole offset (x/y/z override it)
//   "time"             duration in seconds (default 1)
//   "speed"            instead of "time": units (move, scale) or degrees (rotate) per
//                      second; duration = distance / speed. Wins when both are given.
//   "delay"            seconds of game time before the tween starts (default 0)
//   "islocal"          true: relative to the parent; false (default): world. Scale is always local.
//   "easetype"         linear, easeOutSine, easeOutExpo (default), easeOutBack, easeOutElastic
//   "looptype"         none (default), loop (start again from the start value), pingPong
//   "oncomplete"       operation called when a non-looping tween ends (looping ones never end)
//   "oncompletetarget" object whose components receive it (default: the tweened object)
//
// Rules: tweens run on game time (they hold at time scale 0 and crawl at 0.01) and hold
// while their object is inactive. Start values are taken when the delay is over. Starting a
// tween stops the running tween of the same kind (move, scale, rotate) on that object, but a
// request identical to one already running or waiting is dropped. A RotateTo target more
// than half a turn from the start angle is first brought one full turn closer, per axis.
// Bad keys or values are reported in the log and left at their defaults.
#include <string>

#include "platform/tween/tween_args.h"

namespace engine {

class GameObject;

enum class TweenKind { Move, Scale, Rotate };
enum class TweenMethod { MoveTo, MoveBy, ScaleTo, RotateTo, RotateBy };

const char* TweenKindName(TweenKind k);
TweenKind KindOf(TweenMethod m);

class Tween {
 public:
  template <typename... A>
  static TweenArgs Hash(A&&... keysAndValues) {
    static_assert(sizeof...(A) % 2 == 0, "Tween::Hash takes key, value pairs");
    TweenArgs args;
    detail::AddPairs(args, std::forward<A>(keysAndValues)...);
    return args;
  }

  static void MoveTo(GameObject& target, const TweenArgs& args);
  static void MoveBy(GameObject& target, const TweenArgs& args);
  static void ScaleTo(GameObject& target, const TweenArgs& args);
  static void RotateTo(GameObject& target, const TweenArgs& args);
  static void RotateBy(GameObject& target, const TweenArgs& args);  // amounts in degrees
  // The same with a possibly missing object: a null one is logged and nothing starts.
  static void MoveTo(GameObject* target, const TweenArgs& args);
  static void MoveBy(GameObject* target, const TweenArgs& args);
  static void ScaleTo(GameObject* target, const TweenArgs& args);
  static void RotateTo(GameObject* target, const TweenArgs& args);
  static void RotateBy(GameObject* target, const TweenArgs& args);

  // Stops without calling the completion; the object stays where it is.
  static void Stop(GameObject& target);
  static void Stop(GameObject& target, TweenKind kind);
  static void StopAll();
  // Running and waiting (delayed) tweens on the object.
  static int Count(const GameObject& target);
  static int Count(const GameObject& target, TweenKind kind);
};

}  // namespace engine
