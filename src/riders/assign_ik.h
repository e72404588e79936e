#pragma once
// A rival's rider: seated on its bike by IK every frame, thrown off as a ragdoll by the
// player's kick (ActiveRagdoll), and put back on the seat pose it had when created 3.3 s
// later. Also ends the rider's kicks: the kick clips' end events land here.
#include <utility>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "riders/ik_points.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace game {

class KickHandler;

class AssignIk : public engine::Component {
  ENGINE_COMPONENT(AssignIk)
 public:
  static constexpr float kRecoverySeconds = 3.3f;

  engine::Animator* animator = nullptr;    // taken from `player` when created
  bool ikActive = true;
  IKPointsClass IKPoints;
  engine::Transform* player = nullptr;     // the rider's root; this object when not set
  engine::Transform* mainBody = nullptr;   // what the rider sits under
  engine::Vector3 myPosition;              // the seat pose, local to `mainBody`
  engine::Quaternion myRotation;
  KickHandler* kickHandler = nullptr;

  void ActiveRagdoll();
  void ResetRagdoll();
  // `active` true hands the rider to physics; false takes it back (triggers stay as they are).
  void DisableRagdoll(bool active);
  void OnLeftClipEnd();
  void OnRightClipEnd();

  bool fallen() const { return fallen_; }

  void Awake() override;
  void OnAnimatorIK(int layer) override;

 private:
  // Bodies below the rider's root lie wherever they fell; they go back to the pose they had
  // under it, as the animation would put them.
  std::vector<std::pair<engine::Transform*, std::pair<engine::Vector3, engine::Quaternion>>> partPoses_;
  bool fallen_ = false;
};

// The same IK seat for a rider that never falls off.
class AssignIk2 : public engine::Component {
  ENGINE_COMPONENT(AssignIk2)
 public:
  engine::Animator* animator = nullptr;
  bool ikActive = true;
  IKPointsClass IKPoints;
  engine::Transform* player = nullptr;
  engine::Vector3 myPosition;
  engine::Quaternion myRotation;

  void Awake() override;
  void OnAnimatorIK(int layer) override;
};

}  // namespace game
