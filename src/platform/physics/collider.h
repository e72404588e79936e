#pragma once
// The base of every collider. A collider belongs to the nearest Rigidbody on its object or
// above it (the body's compound shape); without one it is a static collider. The flags and
// sizes are plain fields: the physics world picks up changes at the start of the next fixed
// step (or at the next ray cast, for colliders just enabled).
//
// Events: after each fixed step, OnTriggerEnter/Stay/Exit and OnCollisionEnter go to every
// component of both colliders' objects, and of each collider's body object when that is
// another one. At least one of a pair must belong to a body (for solid pairs, a non-kinematic
// one). Components hear events while their object is active, enabled or not, as game code
// written for the usual engines expects. A collider disabled, destroyed or deactivated inside
// a trigger ends the pair with an exit on the next step; one enabled inside enters on the next.
#include <cstdint>
#include <memory>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/noted.h"
#include "platform/physics/bounds.h"

namespace engine {

class Rigidbody;
struct CollisionMesh;

namespace physics_internal {
struct ColliderEntry;
class Simulation;
}  // namespace physics_internal

// The geometry a collider asks for, in its object's local space (before scale).
struct ShapeDesc {
  enum class Kind { Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::Box;
  Vector3 center;
  Vector3 size;                        // box
  float radius = 0;                    // sphere, capsule
  float height = 0;                    // capsule, end to end
  int direction = 1;                   // capsule axis: 0 x, 1 y, 2 z
  const CollisionMesh* mesh = nullptr;

  bool operator==(const ShapeDesc& o) const {
    return kind == o.kind && center == o.center && size == o.size && radius == o.radius && height == o.height &&
           direction == o.direction && mesh == o.mesh;
  }
};

class Collider : public Component {
 public:
  ~Collider() override;

  // Noted: the physics sync reads these only after some noted field was written.
  Noted<bool> isTrigger = false;
  // Surface response; two touching colliders use the average of their values.
  Noted<float> friction = 0.6f;
  Noted<float> bounciness = 0.0f;

  // The body this collider is part of, or null for a static collider.
  Rigidbody* attachedRigidbody() const;
  // World-space box around the collider; empty (zero size at the object) while it is not simulated.
  Bounds bounds() const;
  // Unique for the life of the process; orders event delivery deterministically.
  uint64_t physicsId() const { return id_; }
  // Simulated now: enabled, active, and with valid geometry.
  bool simulated() const;

  virtual ShapeDesc shapeDesc() const = 0;
  // Mesh colliders keep their data alive through this; others return null.
  virtual std::shared_ptr<const CollisionMesh> meshData() const { return nullptr; }

  void OnEnable() final;
  void OnDisable() final;

 protected:
  Collider();
  // The fields every collider lists; the base table of each collider class.
  static const ClassInfo& BaseClass();

 private:
  friend class physics_internal::Simulation;
  physics_internal::ColliderEntry* entry_ = nullptr;
  uint64_t id_;
};

}  // namespace engine
