/*
 * Moves, scales or turns the component's own object through tweens first requested in Start. The
 * two-way movers keep going by naming their next step as a string: FinishMove and LaserMove
 * through a timed Invoke, PairRotate through the tween's oncomplete. Those strings match the
 * operations registered in StaticClass, so renaming a method means changing its registration and
 * every string that names it. The other components ask once and leave the rest to the tween.
 */
#include "effects/tween_motions.h"

#include "platform/core/game_object.h"
#include "platform/tween/tween.h"

namespace game {

using engine::Tween;

const engine::ClassInfo& FinishMove::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<FinishMove>("FinishMove")
                                                      .Op("MoveLeft", &FinishMove::MoveLeft)
                                                      .Op("MoveRight", &FinishMove::MoveRight));
  return info;
}
void FinishMove::Start() { MoveLeft(); }
void FinishMove::MoveLeft() {
  Tween::MoveTo(gameObject(), Tween::Hash("x", -3.5f, "time", 2.0f, "easetype", "linear", "islocal", true));
  // The delay is half the tween's two seconds, so the object turns back before it reaches the
  // target. From x 0 the first move gets to about -1.75, the next to about 0.88, and the sway
  // settles near 1.17 either side of zero. Changing either time changes that width.
  Invoke("MoveRight", 1.0f);
}
void FinishMove::MoveRight() {
  Tween::MoveTo(gameObject(), Tween::Hash("x", 3.5f, "time", 2.0f, "easetype", "linear", "islocal", true));
  Invoke("MoveLeft", 1.0f);
}

const engine::ClassInfo& InjuredMove::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<InjuredMove>("InjuredMove")
                                                      .Field("speed", &InjuredMove::speed)
                                                      .Field("multiplier", &InjuredMove::multiplier));
  return info;
}
void InjuredMove::Start() {
  // The sign of multiplier picks the direction and its size the distance: -1 aims at z -3.5, 2 at
  // z 7. Pace is fixed by speed, so a farther target takes longer; from z 0 to 3.5 at speed 0.5 is
  // 7 s.
  Tween::MoveTo(gameObject(), Tween::Hash("z", 3.5f * static_cast<float>(multiplier), "speed", speed, "easetype",
                                          "linear", "islocal", true));
}

const engine::ClassInfo& InjuredMove2::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<InjuredMove2>("InjuredMove2").Field("speed", &InjuredMove2::speed));
  return info;
}
void InjuredMove2::Start() {
  Tween::MoveTo(gameObject(), Tween::Hash("z", -2.9f, "speed", speed, "easetype", "linear", "islocal", true));
}

const engine::ClassInfo& LaserMove::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<LaserMove>("LaserMove").Op("ScaleUp", &LaserMove::ScaleUp).Op("ScaleDown", &LaserMove::ScaleDown));
  return info;
}
void LaserMove::Start() { ScaleUp(); }
void LaserMove::ScaleUp() {
  Tween::ScaleTo(gameObject(), Tween::Hash("x", 7.45f, "time", 2.0f, "easetype", "linear"));
  // The scaling takes 2 s of these 3, which leaves the beam at full width for 1 s before it
  // shrinks. ScaleDown waits the same way, so a full cycle lasts 6 s.
  Invoke("ScaleDown", 3.0f);
}
void LaserMove::ScaleDown() {
  Tween::ScaleTo(gameObject(), Tween::Hash("x", 0.0f, "time", 2.0f, "easetype", "linear"));
  Invoke("ScaleUp", 3.0f);
}

const engine::ClassInfo& PairRotate::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<PairRotate>("PairRotate").Op("Right", &PairRotate::Right).Op("Left", &PairRotate::Left));
  return info;
}
void PairRotate::Start() { Right(); }
void PairRotate::Right() {
  // Given a speed instead of a time, the swing's length follows the angle: 4 s from yaw 0 to -40,
  // then 8 s for each 80 degree swing.
  Tween::RotateTo(gameObject(), Tween::Hash("y", -40.0f, "speed", 10.0f, "easetype", "linear", "islocal", true,
                                            "oncomplete", "Left"));
}
void PairRotate::Left() {
  Tween::RotateTo(gameObject(), Tween::Hash("y", 40.0f, "speed", 10.0f, "easetype", "linear", "islocal", true,
                                            "oncomplete", "Right"));
}

const engine::ClassInfo& LoopRotate::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<LoopRotate>("LoopRotate");
  return info;
}
void LoopRotate::Start() {
  Tween::RotateTo(gameObject(), Tween::Hash("z", -180.0f, "time", 5.0f, "easetype", "linear", "islocal", false));
  Tween::RotateTo(gameObject(), Tween::Hash("x", -1080.0f, "time", 5.0f, "easetype", "linear", "islocal", false));
}

}  // namespace game
