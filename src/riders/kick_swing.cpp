/*
 * Moves the kicking foot's IK goal along the rider's sideways axis for as long as the animator is
 * in a kick state.
 */
#include "riders/kick_swing.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"

namespace game {

using engine::AvatarIKGoal;

const engine::ClassInfo& KickSwing::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<KickSwing>("KickSwing").Field("reach", &KickSwing::reach);
  return info;
}

void KickSwing::Awake() { animator_ = gameObject().GetComponent<engine::Animator>(); }

void KickSwing::OnAnimatorIK(int) {
  if (!animator_) return;
  const std::string& state = animator_->currentState();
  const bool right = state == "RightKick";
  if (!right && state != "LeftKick") return;
  const AvatarIKGoal goal = right ? AvatarIKGoal::RightFoot : AvatarIKGoal::LeftFoot;
  engine::Transform* foot = animator_->goalBone(goal);
  const engine::Vector3 from = foot ? foot->position() : transform().position();
  // Without the clamp a time of 1.5 would give a sine of -1 and swing the foot inward, under the
  // bike.
  const float t = std::clamp(animator_->normalizedTime(), 0.0f, 1.0f);
  // Half a sine wave: with a reach of 0.9 the offset is 0 at the start, about 0.64 a quarter of
  // the way in, 0.9 at the middle and back to 0 at the end.
  const float out = reach * std::sin(3.14159265f * t);
  animator_->SetIKPosition(goal, from + transform().right() * (right ? out : -out));
  animator_->SetIKPositionWeight(goal, 1);
}

}  // namespace game
