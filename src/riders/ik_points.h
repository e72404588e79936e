#pragma once
// The four points a rider's hands and feet are pulled to while seated (grips and pegs); any of
// them may be empty, which leaves that limb to the animation.
namespace engine {
class Transform;
}

namespace game {

struct IKPointsClass {
  engine::Transform* rightHand = nullptr;
  engine::Transform* leftHand = nullptr;
  engine::Transform* rightFoot = nullptr;
  engine::Transform* leftFoot = nullptr;
};

}  // namespace game
