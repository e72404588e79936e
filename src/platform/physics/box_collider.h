/*
 * Adds a box's centre and size, one unit per side by default, to Collider.
 */
#pragma once
#include "platform/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
  ENGINE_COMPONENT(BoxCollider)
 public:
  Noted<Vector3> center;
  Noted<Vector3> size = Vector3::one();

  ShapeDesc shapeDesc() const override;
};

}  // namespace engine
