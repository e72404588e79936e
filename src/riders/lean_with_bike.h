#pragma once
// Keeps a seated rider leaning with the bike: each frame, after the rider is held in its seat,
// the rider's mount turns about the bike's lean pivot as the pivot leans. A rider that is
// down (its body simulated) or off the bike is left to the physics.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {
class Transform;
}

namespace game {

class LeanWithBike : public engine::Component {
  ENGINE_COMPONENT(LeanWithBike)
 public:
  engine::Transform* pivot = nullptr;  // the bike part that leans (a sibling of this object)

  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vector3 seatPosition_;
  engine::Quaternion seatRotation_;
};

}  // namespace game
