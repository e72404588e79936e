/*
 * Gives menu objects endless motion by starting a tween once, from Start or shortly after it, and
 * leaving the tween service to run it. With "loop" a tween begins again from its starting point,
 * and with "pingPong" it runs back and forth between its two ends. No component here has an Update
 * or stops its tween, so values are read once at the start and later changes to them have no
 * effect on the motion.
 */
#include "effects/tween_loops.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace game {

using engine::Tween;
using engine::Vector3;

const engine::ClassInfo& LoadingCircle::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<LoadingCircle>("LoadingCircle").Field("multiplier", &LoadingCircle::multiplier));
  return info;
}
void LoadingCircle::Start() {
  // The target is 1080 degrees, three full turns, times multiplier: 2 gives 2160. A whole number
  // of turns ends at the angle of z 0, so an object starting there shows no jump when the loop
  // restarts.
  Tween::RotateTo(gameObject(), Tween::Hash("z", 1080.0f * static_cast<float>(multiplier), "speed", 5.0f, "easetype",
                                            "linear", "looptype", "loop", "islocal", true));
}

const engine::ClassInfo& RingMove::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<RingMove>("RingMove");
  return info;
}
void RingMove::Start() {
  // The easing makes each round start fast and slow down towards its end, unlike the even turn of
  // LoadingCircle.
  Tween::RotateTo(gameObject(), Tween::Hash("z", 1080.0f, "speed", 9.0f, "easetype", "easeOutExpo", "looptype", "loop",
                                            "islocal", true));
}

const engine::ClassInfo& Rotation::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Rotation>("Rotation");
  return info;
}
void Rotation::Start() {
  transform().Rotate(Vector3(0, 0, 5));
  // No looptype is given, so this tween is not asked to repeat; the large target stands in for a
  // loop.
  Tween::RotateTo(gameObject(), Tween::Hash("z", -15000.0f, "speed", 20.0f, "easetype", "linear", "islocal", false));
}

const engine::ClassInfo& ButtonEffect::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ButtonEffect>("ButtonEffect");
  return info;
}
void ButtonEffect::Start() {
  // Must come before the tween, which takes its starting angle from here. An object at 0 is turned
  // to 5 and then swings between 5 and -5, which is 10 degrees at 45 a second, or about 0.22 s
  // each way.
  transform().Rotate(Vector3(0, 0, 5));
  Tween::RotateTo(gameObject(), Tween::Hash("z", -5.0f, "speed", 45.0f, "easetype", "linear", "looptype", "pingPong",
                                            "islocal", false));
}

const engine::ClassInfo& ArrowEffect::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ArrowEffect>("ArrowEffect");
  return info;
}
void ArrowEffect::Start() {
  // Only x is given, so the object narrows and widens while its height stays the same.
  Tween::ScaleTo(gameObject(), Tween::Hash("x", 0.98f, "speed", 0.1f, "easetype", "linear", "looptype", "pingPong"));
}

const engine::ClassInfo& ScaleBtnEffect::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ScaleBtnEffect>("ScaleBtnEffect");
  return info;
}
void ScaleBtnEffect::Start() {
  Tween::ScaleTo(gameObject(), Tween::Hash("x", 1.05f, "y", 1.05f, "time", 1.0f, "easetype", "easeOutBack", "looptype",
                                           "pingPong"));
}

namespace {
// Swings between the resting place and an offset from it in world space, 0.5 s each way. From (2,
// 3) with dy -0.2 the far end is (2, 2.8). The target's z is 0 and not p.z, so an object resting
// at another depth moves in z as well.
void NudgeTo(engine::GameObject& o, float dx, float dy) {
  Vector3 p = o.transform().position();
  Tween::MoveTo(o, Tween::Hash("position", Vector3(p.x + dx, p.y + dy, 0), "time", 0.5f, "easetype", "easeOutSine",
                               "looptype", "pingPong", "islocal", false));
}
}  // namespace

const engine::ClassInfo& DownArrowEffect::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<DownArrowEffect>("DownArrowEffect");
  return info;
}
void DownArrowEffect::Start() { NudgeTo(gameObject(), 0, -0.2f); }

const engine::ClassInfo& LeftArrowEffect::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<LeftArrowEffect>("LeftArrowEffect");
  return info;
}
// The positive dx puts the far end of the swing at a larger x than the resting place.
void LeftArrowEffect::Start() { NudgeTo(gameObject(), 0.2f, 0); }

const engine::ClassInfo& LogoEffect::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<LogoEffect>("LogoEffect").Op("EffectIt", &LogoEffect::EffectIt));
  return info;
}
void LogoEffect::Start() { Invoke("EffectIt", 2.0f); }
// Here y is a world height and not an offset as in NudgeTo: the logo swings between 0.5 and the
// height it has when this runs, 2 s after Start.
void LogoEffect::EffectIt() {
  Tween::MoveTo(gameObject(), Tween::Hash("y", 0.5f, "time", 1.6f, "easetype", "easeOutBack", "looptype", "pingPong",
                                          "islocal", false));
}

}  // namespace game
