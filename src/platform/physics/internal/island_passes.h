#pragma once
// Bullet's per-step bookkeeping of simulation islands, and its note of kinematic bodies'
// motion, over the objects that can move only. Bullet's own passes visit every object in the
// world each step, and most of a track's objects are still scenery whose island fields come
// out the same every time: those are set once, whenever objects come or go, and left alone
// between. The fields of every object, and the union-find Bullet builds its islands from,
// end up exactly as Bullet's own passes leave them.
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>
#include <btBulletDynamicsCommon.h>

namespace engine::physics_internal {

class DynamicsWorld;

class MovingIslands final : public btSimulationIslandManager {
 public:
  explicit MovingIslands(DynamicsWorld& world) : world_(world) {}
  void updateActivationState(btCollisionWorld* collisionWorld, btDispatcher* dispatcher) override;
  void storeIslandActivationState(btCollisionWorld* collisionWorld) override;

 private:
  DynamicsWorld& world_;
  // The world's count of additions and removals when the still objects were last set by a
  // pass over everything; a pass that began as one finishes as one.
  unsigned long long settledAt_ = ~0ull;
  bool fullPass_ = false;
};

}  // namespace engine::physics_internal
