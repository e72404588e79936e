#pragma once
// The kick clips' motion: while the rider's animator plays "LeftKick" or "RightKick", that
// foot swings out sideways and back over the clip, so the foot's trigger can reach a bike
// alongside. Goes after the rider's IK component on the animator's object, as it moves only
// the foot the kick freed from its peg.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Animator;
}

namespace game {

class KickSwing : public engine::Component {
  ENGINE_COMPONENT(KickSwing)
 public:
  float reach = 0.9f;  // metres out from the foot's riding place at the height of the kick

  void Awake() override;
  void OnAnimatorIK(int layer) override;

 private:
  engine::Animator* animator_ = nullptr;
};

}  // namespace game
