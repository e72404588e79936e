/*
 * Tells whether an object's broadphase bounds would come out unchanged, and refiles its proxy
 * cheaply when they would. Note copies the placement, shape, margin and bounds just after a
 * refresh; StillHold compares the object with that copy. RefreshSameBounds moves the proxy between
 * Bullet's stage lists by hand, or leaves it to Bullet when the tree must change.
 */
#include "platform/physics/internal/kept_bounds.h"

namespace engine::physics_internal {

namespace {

bool SameXyz(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

bool SameTransform(const btTransform& a, const btTransform& b) {
  const btMatrix3x3& p = a.getBasis();
  const btMatrix3x3& q = b.getBasis();
  return SameXyz(a.getOrigin(), b.getOrigin()) && SameXyz(p[0], q[0]) && SameXyz(p[1], q[1]) && SameXyz(p[2], q[2]);
}

// The stage lists are Bullet's own doubly linked lists, newest first.
void Unlink(btDbvtProxy& item, btDbvtProxy*& list) {
  // Without a predecessor the item is the head, so the list moves on to its successor. The item's
  // own links stay stale until LinkFirst sets both.
  if (item.links[0]) item.links[0]->links[1] = item.links[1];
  else list = item.links[1];
  if (item.links[1]) item.links[1]->links[0] = item.links[0];
}

void LinkFirst(btDbvtProxy& item, btDbvtProxy*& list) {
  item.links[0] = nullptr;
  item.links[1] = list;
  if (list) list->links[0] = &item;
  list = &item;
}

}  // namespace

bool KeptBounds::Qualifies(const btCollisionObject& o) {
  return o.isStaticOrKinematicObject() && !o.getCollisionShape()->isCompound();
}

bool KeptBounds::StillHold(const btCollisionObject& o) const {
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  // A null shape_ means nothing is kept. Qualifies is asked again because the object may have
  // turned dynamic since Note.
  return shape_ && proxy && shape_ == o.getCollisionShape() && margin_ == gContactBreakingThreshold && Qualifies(o) &&
         SameTransform(placement_, o.getWorldTransform()) && SameXyz(lo_, proxy->m_aabbMin) && SameXyz(hi_, proxy->m_aabbMax);
}

void KeptBounds::Note(const btCollisionObject& o) {
  const btBroadphaseProxy* proxy = o.getBroadphaseHandle();
  if (!proxy || !Qualifies(o)) {
    shape_ = nullptr;
    return;
  }
  placement_ = o.getWorldTransform();
  shape_ = o.getCollisionShape();
  margin_ = gContactBreakingThreshold;
  lo_ = proxy->m_aabbMin;
  hi_ = proxy->m_aabbMax;
  // Bullet leaves huge bounds unset and switches the object off: nothing is kept then.
  if (o.getActivationState() == DISABLE_SIMULATION) shape_ = nullptr;
}

void RefreshSameBounds(btDbvtBroadphase& tree, btDbvtProxy& proxy, btDispatcher* dispatcher) {
  // A proxy settled among the fixed ones goes back to the moving set: Bullet does that.
  if (proxy.stage == btDbvtBroadphase::STAGECOUNT || !proxy.leaf ||
      !proxy.leaf->volume.Contain(btDbvtVolume::FromMM(proxy.m_aabbMin, proxy.m_aabbMax))) {
    tree.setAabb(&proxy, proxy.m_aabbMin, proxy.m_aabbMax, dispatcher);
    return;
  }
  ++tree.m_updates_call;
  // The old stage names the list the proxy is in, so unlinking comes before the stage changes.
  // With both stages equal the proxy just moves to the front.
  Unlink(proxy, tree.m_stageRoots[proxy.stage]);
  proxy.stage = tree.m_stageCurrent;
  LinkFirst(proxy, tree.m_stageRoots[tree.m_stageCurrent]);
}

}  // namespace engine::physics_internal
