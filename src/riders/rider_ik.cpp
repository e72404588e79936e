/*
 * Helpers that keep no state and act only on what they are handed. One writes IK weights and goals
 * to an animator, one flips the bodies and colliders of a hierarchy together, and one names a
 * transform by its object's path.
 */
#include "riders/rider_ik.h"

#include "platform/animation/animator.h"
#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"

namespace game {

using engine::AvatarIKGoal;

void RunRiderIKPass(engine::Animator* animator, bool ikActive, const IKPointsClass& points) {
  if (!animator || !animator->enabled()) return;
  if (!ikActive) {
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  // Weights are set for all four limbs before any goal; each point below is optional, and a null
  // one just leaves that limb's goal unwritten by this pass.
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
    animator->SetIKPositionWeight(g, 1);
    animator->SetIKRotationWeight(g, 1);
  }
  if (engine::Transform* t = points.leftHand) {
    animator->SetIKPosition(AvatarIKGoal::LeftHand, t->position());
    animator->SetIKRotation(AvatarIKGoal::LeftHand, t->rotation());
  }
  if (engine::Transform* t = points.rightHand) {
    animator->SetIKPosition(AvatarIKGoal::RightHand, t->position());
    animator->SetIKRotation(AvatarIKGoal::RightHand, t->rotation());
  }
  // Feet take only a position: the pegs do not turn the boots.
  if (engine::Transform* t = points.rightFoot) animator->SetIKPosition(AvatarIKGoal::RightFoot, t->position());
  if (engine::Transform* t = points.leftFoot) animator->SetIKPosition(AvatarIKGoal::LeftFoot, t->position());
}

void SwitchRagdoll(engine::GameObject& root, bool on, bool triggersToo) {
  // A body is simulated when it is not kinematic, hence the negation. Passing true takes in
  // inactive objects as well, so parts hidden now are switched with the rest.
  for (engine::Rigidbody* b : root.GetComponentsInChildren<engine::Rigidbody>(true)) b->isKinematic = !on;
  for (engine::Collider* c : root.GetComponentsInChildren<engine::Collider>(true))
    if (triggersToo || !c->isTrigger) c->SetEnabled(on);
}

// The null test comes first because gameObject() cannot be called through a null transform.
std::string TransformPath(const engine::Transform* t) { return engine::ObjectPathOrNull(t ? &t->gameObject() : nullptr); }

}  // namespace game
