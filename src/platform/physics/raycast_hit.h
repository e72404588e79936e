#pragma once
// The result of a ray cast.
#include "platform/core/math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

// Whether a ray cast reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's attached body, if any
  Vector3 point;
  Vector3 normal;
  float distance = 0;
  int triangleIndex = -1;          // mesh colliders only

  // The body's transform when the collider belongs to one, else the collider's.
  Transform* transform() const;
};

}  // namespace engine
