#pragma once
#include "platform/physics/collider.h"

namespace engine {

// A cylinder with round caps along one local axis; `height` runs from cap tip to cap tip.
class CapsuleCollider final : public Collider {
  ENGINE_COMPONENT(CapsuleCollider)
 public:
  Noted<Vector3> center;
  Noted<float> radius = 0.5f;
  Noted<float> height = 2.0f;
  Noted<int> direction = 1;  // 0 x, 1 y, 2 z

  ShapeDesc shapeDesc() const override;
};

}  // namespace engine
