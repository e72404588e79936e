// Ray casts: Bullet's ray test through the broadphase, filtered per collider.
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/core/game_object.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/mesh_ray.h"
#include "platform/physics/internal/simulation.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

// Rays longer than this are cut here: farther than any track, and float precision holds.
constexpr float kLongestRay = 100000.0f;

// Bullet walks a mesh's tree for a ray without asking the shape: the tree must be there.
void ReadyForRays(const ColliderEntry& e) {
  if (e.meshData && e.shape) MeshCache::EnsureTree(*e.meshData, static_cast<btBvhTriangleMeshShape&>(*e.shape));
}

class RayCollector final : public btCollisionWorld::RayResultCallback {
 public:
  RayCollector(const RaycastQuery& q, const btVector3& from, const btVector3& to, float length, bool all)
      : query_(q), from_(from), to_(to), length_(length), all_(all) {
    if (!Physics::queriesHitBackfaces) m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces;
  }

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (const ColliderEntry* e = AsCollider(o)) {
      if (!Accepts(*e)) return false;
      ReadyForRays(*e);
      return true;
    }
    if (const BodyEntry* b = AsBody(o)) {
      // A body none of whose shapes the ray may hit (the caster's own bike, say) is not cast
      // into at all.
      bool any = false;
      for (const ColliderEntry* c : b->children)
        if (Accepts(*c)) {
          ReadyForRays(*c);
          any = true;
        }
      return any;
    }
    return false;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const int part = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    const ColliderEntry* e = ColliderOf(r.m_collisionObject, part);
    if (!e || !Accepts(*e)) return m_closestHitFraction;
    btVector3 normal = normalInWorldSpace ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.collider = e->collider;
    hit.rigidbody = e->owner ? e->owner->rb : nullptr;
    hit.point = FromBt(from_.lerp(to_, r.m_hitFraction));
    hit.normal = FromBt(normal.length2() > 0 ? normal.normalized() : normal);
    hit.distance = r.m_hitFraction * length_;
    if (e->desc.kind == ShapeDesc::Kind::Mesh) hit.triangleIndex = part;
    m_collisionObject = r.m_collisionObject;
    if (!all_) {
      m_closestHitFraction = r.m_hitFraction;
      nearest_ = hit;
      found_ = true;
      return m_closestHitFraction;
    }
    // One hit per collider: the nearest.
    auto same = std::find_if(hits_.begin(), hits_.end(), [&](const RaycastHit& h) { return h.collider == hit.collider; });
    if (same == hits_.end()) hits_.push_back(hit);
    else if (hit.distance < same->distance) *same = hit;
    return m_closestHitFraction;
  }

  std::vector<RaycastHit>& hits() { return hits_; }  // every collider's nearest, when all are asked for
  const RaycastHit* nearest() const { return found_ ? &nearest_ : nullptr; }  // else the nearest of all
  bool wantsTriggers() const { return query_.hitTriggers; }

  bool Accepts(const ColliderEntry& e) const {
    if (e.removed || e.role == Role::None) return false;
    const Collider& c = *e.collider;
    const int layer = c.gameObject().layer;
    if (layer < 0 || layer > 31 || ((static_cast<unsigned>(query_.layerMask) >> layer) & 1u) == 0) return false;
    if (e.trigger && !query_.hitTriggers) return false;
    if (query_.skip && c.transform().IsChildOf(*query_.skip)) return false;
    return true;
  }

 private:
  const RaycastQuery& query_;
  btVector3 from_, to_;
  float length_;
  bool all_;
  std::vector<RaycastHit> hits_;
  RaycastHit nearest_;
  bool found_ = false;
};

// Bullet's world ray test, step for step (the same objects in the broadphase's order, each
// tested the same way), except that a mesh collider is cast into from the leaves its mesh
// keeps near recent rays rather than by walking its whole tree.
class BroadphaseRay final : public btBroadphaseRayCallback {
 public:
  BroadphaseRay(const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result)
      : from_(from), to_(to), result_(result) {
    fromFrame_.setIdentity();
    fromFrame_.setOrigin(from);
    toFrame_.setIdentity();
    toFrame_.setOrigin(to);
    btVector3 direction = to - from;
    direction.normalize();
    for (int k = 0; k < 3; ++k) {
      m_rayDirectionInverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
      m_signs[k] = m_rayDirectionInverse[k] < 0;
    }
    m_lambda_max = direction.dot(to - from);
  }

  // Names the ray to the meshes' kept leaves when it is cast again and again; null for none.
  const void* asker = nullptr;

  bool process(const btBroadphaseProxy* proxy) override {
    if (done()) return false;
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (!result_.needsCollision(o->getBroadphaseHandle())) return true;
    Test(*o);
    return true;
  }

  bool done() const { return result_.m_closestHitFraction == btScalar(0); }  // nothing can come nearer
  // The ray against an object it may hit.
  void Test(btCollisionObject& o) {
    if (MeshShapeData* mesh = SharedMeshOf(*o.getCollisionShape()))
      if (RayAgainstMesh(o, static_cast<const btBvhTriangleMeshShape&>(*o.getCollisionShape()), mesh->rayLeafCache, from_,
                         to_, result_, asker))
        return;
    btCollisionWorld::rayTestSingle(fromFrame_, toFrame_, &o, o.getCollisionShape(), o.getWorldTransform(), result_);
  }

 private:
  btVector3 from_, to_;
  btTransform fromFrame_, toFrame_;
  btCollisionWorld::RayResultCallback& result_;
};

// Names a caller's ray to the meshes' kept leaves: the same caller (the hierarchy its ray
// skips) casting the same kind of ray, step after step. Slot 0 is a lone ray, 1 a ray asking
// for every hit, 2 on the rays of a batch by their place in it. Only ever a first guess.
const void* AskerOf(const RaycastQuery& q, size_t slot) {
  if (!q.skip) return nullptr;
  return reinterpret_cast<const void*>(reinterpret_cast<uintptr_t>(q.skip) + 32 * (slot + 1));
}

bool Prepare(const RaycastQuery& q, btVector3& from, btVector3& to, float& length) {
  if (!Finite(q.origin) || !Finite(q.direction) || std::isnan(q.maxDistance) || q.maxDistance <= 0) return false;
  Vector3 d = q.direction.normalized();
  if (d == Vector3::zero()) return false;
  length = std::min(q.maxDistance, kLongestRay);
  from = ToBt(q.origin);
  to = ToBt(q.origin + d * length);
  return true;
}

}  // namespace

// The static triggers are outside Bullet's world: a ray that may hit triggers is cast into
// the ones whose bounds it crosses as well.
template <typename Collector>
void Simulation::RayIntoStaticTriggers(const btVector3& from, const btVector3& to, Collector& collector) {
  if (!collector.wantsTriggers()) return;
  const btTransform start(btQuaternion::getIdentity(), from), end(btQuaternion::getIdentity(), to);
  ForEachStaticTriggerOnRay(from, to, [&](ColliderEntry& e) {
    if (!collector.Accepts(e)) return;
    ReadyForRays(e);
    btCollisionWorld::rayTestSingle(start, end, e.object.get(), e.shape.get(), e.object->getWorldTransform(), collector);
  });
}

bool Simulation::Raycast(const RaycastQuery& q, RaycastHit* hit) {
  if (Physics::autoSyncTransforms) SyncTransforms();
  else Flush();
  btVector3 from, to;
  float length;
  if (!Prepare(q, from, to, length)) return false;
  RayCollector collector(q, from, to, length, false);
  BroadphaseRay walk(from, to, collector);
  walk.asker = AskerOf(q, 0);
  bt_->broadphase.CastRay(from, to, walk);
  RayIntoStaticTriggers(from, to, collector);
  if (!collector.nearest()) return false;
  if (hit) *hit = *collector.nearest();
  return true;
}

void Simulation::RaycastEach(const RaycastQuery& rules, const Vector3* origins, const Vector3* directions, size_t count,
                             RaycastHit* hits, bool* found) {
  std::fill(found, found + count, false);
  if (count == 0) return;
  if (Physics::autoSyncTransforms) SyncTransforms();
  else Flush();
  std::vector<BatchRay>& rays = batchRays_;
  rays.clear();
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  for (size_t i = 0; i < count; ++i) {
    BatchRay r{rules, {}, {}, 0, i};
    r.query.origin = origins[i];
    r.query.direction = directions[i];
    if (!Prepare(r.query, r.from, r.to, r.length)) continue;
    lo.setMin(r.from);
    lo.setMin(r.to);
    hi.setMax(r.from);
    hi.setMax(r.to);
    rays.push_back(r);
  }
  if (rays.empty()) return;
  const bool gathered = bt_->broadphase.LeavesForRays(lo, hi, batchLeaves_);
  // Whether the rays may hit each leaf's object: the same for all of them, asked once.
  enum : signed char { kUnasked = -1, kNo = 0, kYes = 1 };
  batchMayHit_.assign(batchLeaves_.size(), kUnasked);
  for (const BatchRay& r : rays) {
    RayCollector collector(r.query, r.from, r.to, r.length, false);
    BroadphaseRay walk(r.from, r.to, collector);
    walk.asker = AskerOf(rules, 2 + r.index);  // a wheel's, say
    if (!gathered) {
      bt_->broadphase.CastRay(r.from, r.to, walk);
    } else {
      // The leaves this ray's walk would reach, in its order: those whose own box it meets.
      for (size_t k = 0; k < batchLeaves_.size() && !walk.done(); ++k) {
        if (batchMayHit_[k] == kNo) continue;  // the caster's own bike, say: no ray tests it
        const btDbvtNode* leaf = batchLeaves_[k];
        const btVector3 bounds[2] = {leaf->volume.Mins(), leaf->volume.Maxs()};
        btScalar entry = 1;
        if (!btRayAabb2(r.from, walk.m_rayDirectionInverse, walk.m_signs, bounds, entry, 0, walk.m_lambda_max)) continue;
        auto* o = static_cast<btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject);
        if (batchMayHit_[k] == kUnasked) batchMayHit_[k] = collector.needsCollision(o->getBroadphaseHandle()) ? kYes : kNo;
        if (batchMayHit_[k] == kYes) walk.Test(*o);
      }
    }
    RayIntoStaticTriggers(r.from, r.to, collector);
    if (!collector.nearest()) continue;
    hits[r.index] = *collector.nearest();
    found[r.index] = true;
  }
}

std::vector<RaycastHit> Simulation::RaycastAll(const RaycastQuery& q) {
  if (Physics::autoSyncTransforms) SyncTransforms();
  else Flush();
  btVector3 from, to;
  float length;
  if (!Prepare(q, from, to, length)) return {};
  RayCollector collector(q, from, to, length, true);
  BroadphaseRay walk(from, to, collector);
  walk.asker = AskerOf(q, 1);
  bt_->broadphase.CastRay(from, to, walk);
  RayIntoStaticTriggers(from, to, collector);
  std::vector<RaycastHit> hits = std::move(collector.hits());
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) {
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.collider->physicsId() < b.collider->physicsId();
  });
  return hits;
}

}  // namespace engine::physics_internal
