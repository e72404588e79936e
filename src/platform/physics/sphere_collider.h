#pragma once
#include "platform/physics/collider.h"

namespace engine {

// Scaled by the largest of its object's scale axes.
class SphereCollider final : public Collider {
  ENGINE_COMPONENT(SphereCollider)
 public:
  Noted<Vector3> center;
  Noted<float> radius = 0.5f;

  ShapeDesc shapeDesc() const override;
};

}  // namespace engine
