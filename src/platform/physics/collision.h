#pragma once
// What OnCollisionEnter receives: the other collider and where the two touch.
#include <vector>

#include "platform/core/math.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct ContactPoint {
  Vector3 point;             // world position, midway between the two surfaces
  Vector3 normal;            // world direction from the other collider toward this one
  float separation = 0;      // negative while the two overlap
  Collider* thisCollider = nullptr;
  Collider* otherCollider = nullptr;
};

struct Collision {
  Collider* collider = nullptr;      // the other collider
  GameObject* gameObject = nullptr;  // the other collider's object
  Rigidbody* rigidbody = nullptr;    // the other collider's body, if it has one
  Transform* transform = nullptr;    // the other body's transform, else the other collider's
  Vector3 relativeVelocity;          // this side's velocity minus the other's, as they met
  std::vector<ContactPoint> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
};

}  // namespace engine
