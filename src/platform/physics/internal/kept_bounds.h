#pragma once
// Bounds refreshes that cannot change anything. Most objects a step refreshes are triggers
// carried by kinematic bodies (a rider's parts), and the refresh after the step finds them
// where the one before it left them: their bounds come out the same to the bit. Such an
// object is passed over with only what Bullet's broadphase itself does for bounds set to what
// they already are, so the broadphase ends up exactly as a full refresh would leave it.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletCollisionCommon.h>

namespace engine::physics_internal {

// What an object's bounds were last worked out from.
class KeptBounds {
 public:
  // Whether refreshing `o` now would give the bounds its proxy already has: its placement,
  // shape and the contact margin are those the kept bounds came from, and nobody set other
  // bounds since. Only objects whose bounds are their shape's at their placement qualify
  // (not dynamic bodies, whose bounds take in the motion ahead; not compounds, whose
  // children move inside them).
  bool StillHold(const btCollisionObject& o) const;
  // Notes the bounds `o`'s proxy was just given.
  void Note(const btCollisionObject& o);
  void Forget() { shape_ = nullptr; }

 private:
  static bool Qualifies(const btCollisionObject& o);
  btTransform placement_;
  const btCollisionShape* shape_ = nullptr;
  btScalar margin_ = 0;
  btVector3 lo_, hi_;
};

// Exactly what btDbvtBroadphase::setAabb does for a proxy given the bounds it already has (it
// counts the update and files the proxy under the current stage), without working it out.
void RefreshSameBounds(btDbvtBroadphase& tree, btDbvtProxy& proxy, btDispatcher* dispatcher);

}  // namespace engine::physics_internal
