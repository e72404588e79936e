#pragma once
// A rider's gestures, for riders that sit still on a bike in the menus: while its animator
// plays "Right" or "Left" that arm comes up from the grip and waves, the head turning to it;
// while it plays "Jump" the whole rider hops up off the seat and lands again. Each pose is
// drawn on the model's named parts ("Body", "Head", "LeftArm", "RightArm", "LeftHand", ...),
// from where they sat when the component started, and they are put back between gestures.
// Goes on the object with the animator, the model's parts as its children.
#include <array>
#include <memory>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Animator;
class GameObject;
class AnimatorController;
class Transform;
}  // namespace engine

namespace game {

// Sitting still ("Idle") and the three gestures, each back to sitting when its clip ends;
// the triggers "Right", "Jump" and "Left" start them.
std::shared_ptr<const engine::AnimatorController> GestureAnimatorController();
// A menu rider that gestures: the animator with those states, a random gesture every 3 s
// (`RandomAIAnim`) and the gestures' poses, on the object holding the rider's model.
void AddRiderGestures(engine::GameObject& rider);

class RiderGestures : public engine::Component {
  ENGINE_COMPONENT(RiderGestures)
 public:
  static constexpr float kWaveSeconds = 1.4f;
  static constexpr float kJumpSeconds = 0.9f;
  static constexpr float kJumpHeight = 0.3f;  // metres at the top of the hop

  void Start() override;
  void LateUpdate() override;

 private:
  struct Part {
    engine::Transform* transform = nullptr;
    engine::Vector3 position;
    engine::Quaternion rotation;
  };
  enum Index { Body, Head, LeftArm, RightArm, LeftHand, RightHand, LeftLeg, RightLeg, LeftFoot, RightFoot, kCount };
  void Rest();
  void Wave(bool right, float t);
  void Hop(float t);

  engine::Animator* animator_ = nullptr;
  std::array<Part, kCount> parts_{};
  bool posed_ = false;
};

}  // namespace game
