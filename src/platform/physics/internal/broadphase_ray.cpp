// Rays through the broadphase: Bullet's walk of its ray trees, with the still objects' tree
// answered from the leaves kept near recent short rays.
#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>

#include "platform/physics/internal/kept_bounds.h"
#include "platform/physics/internal/simulation.h"

namespace engine::physics_internal {

namespace {

// Hands each leaf's proxy on, as Bullet's own broadphase ray walk does.
struct RayLeaves final : btDbvt::ICollide {
  explicit RayLeaves(btBroadphaseRayCallback& c) : callback(c) {}
  void Process(const btDbvtNode* leaf) override { callback.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
  btBroadphaseRayCallback& callback;
};

bool SameXyz(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

}  // namespace

void Broadphase::CastRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback) {
  if (!m_raycastAccelerator) {
    rayTest(from, to, callback);
    return;
  }
  btDbvt* sets = m_raycastAccelerator->m_sets;
  const btVector3 none(0, 0, 0);  // a ray, not a swept box
  RayLeaves leaves(callback);
  // Moving objects first, as Bullet goes: their tree is small and changes every step.
  sets[0].rayTestInternal(sets[0].m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs, callback.m_lambda_max,
                          none, none, rayStack_, leaves);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const std::vector<const btDbvtNode*>* near = fixedLeaves_.LeavesNear(sets[1], fixedVersion_, lo, hi);
  if (!near) {
    sets[1].rayTestInternal(sets[1].m_root, from, to, callback.m_rayDirectionInverse, callback.m_signs, callback.m_lambda_max,
                            none, none, rayStack_, leaves);
    return;
  }
  // A node's box holds its children's, so a leaf whose own box the ray meets is one the walk
  // from the root reaches.
  for (const btDbvtNode* leaf : *near) {
    const btVector3 bounds[2] = {leaf->volume.Mins() - none, leaf->volume.Maxs() - none};
    btScalar entry = 1;
    if (btRayAabb2(from, callback.m_rayDirectionInverse, callback.m_signs, bounds, entry, 0, callback.m_lambda_max))
      leaves.Process(leaf);
  }
}

bool Broadphase::LeavesForRays(const btVector3& lo, const btVector3& hi, std::vector<const btDbvtNode*>& out) {
  out.clear();
  if (!m_raycastAccelerator) return false;
  btDbvt* sets = m_raycastAccelerator->m_sets;
  const std::vector<const btDbvtNode*>* near = fixedLeaves_.LeavesNear(sets[1], fixedVersion_, lo, hi);
  if (!near) return false;
  // The moving objects' tree as the ray walk goes through it (the second child is taken
  // first), with a box test a little larger than the rays: the two round differently.
  const btVector3 inside(FixedLeafCache::kInside, FixedLeafCache::kInside, FixedLeafCache::kInside);
  const btDbvtVolume around = btDbvtVolume::FromMM(lo - inside, hi + inside);
  AppendLeavesInWalkOrder(sets[0].m_root, around, gatherStack_, out);
  // The kept still leaves reach well past the rays: only those near them are worth each
  // ray's test.
  for (const btDbvtNode* leaf : *near)
    if (Intersect(leaf->volume, around)) out.push_back(leaf);
  return true;
}

btBroadphaseProxy* Broadphase::createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user, int group,
                                           int mask, btDispatcher* dispatcher) {
  btBroadphaseProxy* proxy = bt32BitAxisSweep3::createProxy(lo, hi, shapeType, user, group, mask, dispatcher);
  if (proxy) {
    proxy->m_aabbMin = lo;
    proxy->m_aabbMax = hi;
  }
  return proxy;
}

void Broadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) {
  // A still object that moves leaves the still objects' tree for the moving one.
  const int fixed = FixedCount();
  // Many objects that can move are still in a given step and their bounds come back the
  // same: the sorted ends stay as they are, with no pair made or lost. The ray tree is told
  // all the same (Bullet's own update of it does a little even then).
  if (SameXyz(proxy->m_aabbMin, lo) && SameXyz(proxy->m_aabbMax, hi)) {
    RefreshUnchanged(proxy, dispatcher);
    return;
  }
  bt32BitAxisSweep3::setAabb(proxy, lo, hi, dispatcher);
  if (FixedCount() != fixed) ++fixedVersion_;
}

void Broadphase::RefreshUnchanged(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (!m_raycastAccelerator) return;
  const int fixed = FixedCount();
  RefreshSameBounds(*m_raycastAccelerator, *static_cast<btDbvtProxy*>(static_cast<Handle*>(proxy)->m_dbvtProxy), dispatcher);
  if (FixedCount() != fixed) ++fixedVersion_;
}

void Broadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  const int fixed = FixedCount();
  bt32BitAxisSweep3::destroyProxy(proxy, dispatcher);
  if (FixedCount() != fixed) ++fixedVersion_;
}

}  // namespace engine::physics_internal
