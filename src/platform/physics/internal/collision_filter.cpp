/*
 * Decides which colliders may touch. Bullet asks needBroadphaseCollision about pairs of objects
 * and, once InstallChildCallbacks has run, ChildShapesMayTouch about pairs of compound children;
 * both rely on CollidersMayTouch, which consults the layer matrix and then the sorted list of
 * ignored pairs. The setters keep the matrix symmetric and the slot counts in step with that list,
 * as the lookups require.
 */
#include "platform/physics/internal/collision_filter.h"

#include <algorithm>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include "platform/physics/internal/entries.h"
#include "platform/physics/internal/simulation.h"

namespace engine::physics_internal {

namespace {

bool IsMovingBody(const BodyEntry* b) { return b && !b->kinematic; }

}  // namespace

CollisionFilter::CollisionFilter() {
  // All bits set: every layer starts out colliding with every layer, itself included.
  for (uint32_t& m : layerCollides_) m = ~0u;
}

bool CollisionFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
  auto* o0 = static_cast<const btCollisionObject*>(proxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(proxy1->m_clientObject);
  if (!o0->getUserPointer() || !o1->getUserPointer()) return false;
  const BodyEntry* b0 = BodyOf(o0);
  const BodyEntry* b1 = BodyOf(o1);
  if (b0 && b0 == b1) return false;
  const ColliderEntry* c0 = AsCollider(o0);
  const ColliderEntry* c1 = AsCollider(o1);
  const bool trigger = (c0 && c0->trigger) || (c1 && c1->trigger);
  // With a trigger, a body on either side is enough, even a kinematic one; a kinematic body
  // against a solid static collider is refused.
  if (trigger ? (!b0 && !b1) : (!IsMovingBody(b0) && !IsMovingBody(b1))) return false;
  if (c0 && c1) return CollidersMayTouch(*c0, *c1);
  // A compound body: pair up if any of its children may touch the other side.
  const BodyEntry* compound0 = c0 ? nullptr : b0;
  const BodyEntry* compound1 = c1 ? nullptr : b1;
  if (compound0 && compound1) {
    for (const ColliderEntry* x : compound0->children)
      for (const ColliderEntry* y : compound1->children)
        if (CollidersMayTouch(*x, *y)) return true;
    return false;
  }
  const ColliderEntry* single = c0 ? c0 : c1;
  const BodyEntry* compound = compound0 ? compound0 : compound1;
  for (const ColliderEntry* x : compound->children)
    if (CollidersMayTouch(*single, *x)) return true;
  return false;
}

bool CollisionFilter::CollidersMayTouch(const ColliderEntry& a, const ColliderEntry& b) const {
  if (LayersIgnored(a.layer, b.layer)) return false;
  return !PairIgnored(a.id, b.id);
}

bool CollisionFilter::SetLayersIgnored(int a, int b, bool ignore) {
  a = LayerIndex(a);
  b = LayerIndex(b);
  bool was = LayersIgnored(a, b);
  if (was == ignore) return false;
  if (ignore) {
    // Both rows change so either argument order reads the same: layers 3 and 5 clear bit 5 of row
    // 3 and bit 3 of row 5.
    layerCollides_[a] &= ~(1u << b);
    layerCollides_[b] &= ~(1u << a);
  } else {
    layerCollides_[a] |= 1u << b;
    layerCollides_[b] |= 1u << a;
  }
  return true;
}

bool CollisionFilter::LayersIgnored(int a, int b) const {
  return (layerCollides_[LayerIndex(a)] & (1u << LayerIndex(b))) == 0;
}

bool CollisionFilter::SetPairIgnored(uint64_t a, uint64_t b, bool ignore) {
  if (a == b) return false;
  const PairKey key = Key(a, b);
  // Inserting at this position keeps the order that PairIgnored's binary search needs.
  auto at = std::lower_bound(ignored_.begin(), ignored_.end(), key);
  const bool present = at != ignored_.end() && *at == key;
  if (present == ignore) return false;
  if (ignore) ignored_.insert(at, key);
  else ignored_.erase(at);
  // Reached only when the list changed, so repeated calls cannot skew the counts.
  for (uint64_t id : {a, b}) {
    uint32_t& n = involved_[InvolvedSlot(id)];
    n = ignore ? n + 1 : n - 1;
  }
  return true;
}

bool CollisionFilter::PairIgnored(uint64_t a, uint64_t b) const {
  // A zero count proves the id is in no ignored pair; a nonzero one may belong to another id
  // sharing the slot, so the search decides.
  if (involved_[InvolvedSlot(a)] == 0 || involved_[InvolvedSlot(b)] == 0) return false;
  return std::binary_search(ignored_.begin(), ignored_.end(), Key(a, b));
}

void CollisionFilter::InstallChildCallbacks() {
  // Bullet asks about compound children through process-wide hooks.
  gCompoundChildShapePairCallback = &CollisionFilter::ChildShapesMayTouch;
  gCompoundCompoundChildShapePairCallback = &CollisionFilter::ChildShapesMayTouch;
}

bool CollisionFilter::ChildShapesMayTouch(const btCollisionShape* a, const btCollisionShape* b) {
  auto* ea = static_cast<const ColliderEntry*>(a->getUserPointer());
  auto* eb = static_cast<const ColliderEntry*>(b->getUserPointer());
  // Without two entries from one world there is no filter to ask, so the pair is let through.
  if (!ea || !eb || ea->world != eb->world) return true;
  return ea->world->filter().CollidersMayTouch(*ea, *eb);
}

}  // namespace engine::physics_internal
