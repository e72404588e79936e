#include "scenes/wheel_spin.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/transform.h"

namespace game {

const engine::ClassInfo& WheelSpin::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<WheelSpin>("WheelSpin").Field("radius", &WheelSpin::radius);
  return info;
}

namespace {
constexpr float kJumpMetres = 5.0f;  // a reset or a new start point: no spin for that move
}

void WheelSpin::Start() { last_ = transform().position(); }

void WheelSpin::LateUpdate() {
  engine::Vector3 now = transform().position();
  engine::Vector3 moved = now - last_;
  last_ = now;
  if (moved.sqrMagnitude() > kJumpMetres * kJumpMetres || radius <= 0) return;
  // Along the heading of what the wheel hangs on (the wheel's own axes turn as it spins).
  const engine::Transform* frame = transform().parent();
  engine::Vector3 forward = frame ? frame->forward() : transform().forward();
  float rolled = engine::Vector3::Dot(moved, forward);
  angle_ = std::fmod(angle_ + rolled / radius * engine::kRad2Deg, 360.0f);
  transform().SetLocalRotation(engine::Quaternion::Euler(angle_, 0, 0));
}

}  // namespace game
