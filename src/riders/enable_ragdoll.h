#pragma once
// Keeps the player's rider a ragdoll from the moment it starts, every collider live, with the
// left foot still reaching for its peg; `bndaDown` also throws it off whatever it sits on.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Transform;
}

namespace game {

class EnableRagdoll : public engine::Component {
  ENGINE_COMPONENT(EnableRagdoll)
 public:
  bool bndaDown = false;
  engine::Transform* player = nullptr;  // its own transform, taken when it starts

  // `active` true hands the rider and all its colliders, triggers too, to physics.
  void DisableRagdoll(bool active);

  void Start() override;
  void Update() override;

 private:
  void ReachLeftPeg();
};

}  // namespace game
