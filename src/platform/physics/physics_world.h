#pragma once
// The engine service that owns the Bullet world. Colliders and bodies register with it when
// enabled; each fixed step it pulls transform changes in, steps once by Time::fixedDeltaTime,
// writes moving bodies back and delivers trigger and collision events.
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/service.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

namespace physics_internal {
class Simulation;
}

struct RaycastQuery {
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  int layerMask;
  bool hitTriggers;
  const Transform* skip = nullptr;
};

class PhysicsWorld final : public Service {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;
  static PhysicsWorld& Instance();

  void Register(Collider& c);
  void Unregister(Collider& c);
  void Register(Rigidbody& rb);
  void Unregister(Rigidbody& rb);

  bool Raycast(const RaycastQuery& q, RaycastHit* hit);
  void RaycastEach(const RaycastQuery& rules, const Vector3* origins, const Vector3* directions, size_t count,
                   RaycastHit* hits, bool* found);
  std::vector<RaycastHit> RaycastAll(const RaycastQuery& q);

  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore);
  bool GetIgnoreLayerCollision(int a, int b) const;

  void SyncTransforms();
  // One step now, as a fixed step would make it (tests and benchmarks).
  void Step(float dt);

  size_t colliderCount() const;
  size_t bodyCount() const;

  void OnFixedStep() override;
  void OnSceneUnloading(Scene& s) override;

  physics_internal::Simulation& simulation() { return *sim_; }

 private:
  std::unique_ptr<physics_internal::Simulation> sim_;
};

}  // namespace engine
