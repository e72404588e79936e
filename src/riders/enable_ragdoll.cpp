/*
 * Puts the rider into ragdoll when it starts and moves the left foot's IK goal to its peg every
 * frame. While the flag is set, each update also detaches the rider and applies the ragdoll again.
 * Start has to fill `player` first, since the switch does nothing while it is null.
 */
#include "riders/enable_ragdoll.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/vehicles/rider_animation.h"
#include "riders/rider_ik.h"

namespace game {

const engine::ClassInfo& EnableRagdoll::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<EnableRagdoll>("EnableRagdoll")
          .Op("DisableRagdoll", &EnableRagdoll::DisableRagdoll)
          .Field("bndaDown", &EnableRagdoll::bndaDown)
          .Property("player", [](const EnableRagdoll& e) { return TransformPath(e.player); });
  return info;
}

void EnableRagdoll::DisableRagdoll(bool active) {
  if (player) SwitchRagdoll(player->gameObject(), active, /*triggersToo=*/true);
}

void EnableRagdoll::ReachLeftPeg() {
  auto* rider = gameObject().GetComponent<engine::RiderAnimation>();
  // A null peg, which is how a kick frees a foot, leaves the goal untouched.
  if (!rider || !rider->animator || !rider->ikTargets.leftFoot) return;
  rider->animator->SetIKPosition(engine::AvatarIKGoal::LeftFoot, rider->ikTargets.leftFoot->position());
}

void EnableRagdoll::Start() {
  player = &transform();
  DisableRagdoll(true);
  ReachLeftPeg();
}

void EnableRagdoll::Update() {
  ReachLeftPeg();
  if (!bndaDown) return;
  if (player && player->parent()) player->SetParent(nullptr, true);
  DisableRagdoll(true);
}

}  // namespace game
