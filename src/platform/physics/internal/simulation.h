#pragma once
// The Bullet world behind PhysicsWorld: keeps colliders and bodies in step with their
// components and transforms, runs the fixed step and the trigger pass, answers ray casts.
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/physics/internal/collision_filter.h"
#include "platform/physics/internal/contact_tracker.h"
#include "platform/physics/internal/entries.h"
#include "platform/physics/internal/fixed_leaf_cache.h"
#include "platform/physics/internal/mesh_cache.h"
#include "platform/physics/internal/still_colliders.h"
#include "platform/physics/internal/trigger_overlap.h"
#include "platform/physics/physics_world.h"

namespace engine {
class GameObject;
class Scene;
}

namespace engine::physics_internal {

// Runs solid pairs while Bullet steps and trigger pairs in a pass of their own after it, so
// trigger events see where bodies are after the step. Trigger pairs only need to know
// whether they overlap: they get no contact manifolds.
class Dispatcher final : public btCollisionDispatcher {
 public:
  enum class Phase { Solve, Triggers };
  explicit Dispatcher(btCollisionConfiguration* config);
  bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
  Phase phase = Phase::Solve;

  // What the trigger pass found overlapping; the caller clears it.
  struct TriggerOverlap {
    const btCollisionObject* a;
    const btCollisionObject* b;
    PartOverlap parts;
  };
  std::vector<TriggerOverlap> triggerOverlaps;

 private:
  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info);
  std::vector<PartOverlap> parts_;  // scratch
};

// Sweep and prune: bodies move a little each step, so keeping the sorted ends up to date
// costs little, and pairs change only when bounds start or stop overlapping. Ray casts go
// through the bounding-volume tree Bullet keeps beside it.
class Broadphase final : public bt32BitAxisSweep3 {
 public:
  // The most solid colliders and bodies a world holds, read as a world is made: room is
  // set aside for all of them up front.
  static inline unsigned capacity = 8192;
  Broadphase();
  // After a scene load added objects one by one: settles the still ones into the ray casts'
  // tree of fixed objects, so moving ones update a small tree of their own, and rebuilds
  // both trees in one go.
  void Rebalance(btDispatcher* dispatcher);
  bool hasRoom() const { return m_firstFreeHandle != 0; }
  unsigned room() const { return m_maxHandles - 1; }  // one handle is Bullet's own

  // Bullet's ray walk of both trees (broadphase_ray.cpp), the same objects in the same order;
  // the still objects' tree is walked from the leaves kept near recent short rays.
  void CastRay(const btVector3& from, const btVector3& to, btBroadphaseRayCallback& callback);
  // The leaves any short ray inside lo..hi can meet, in the order CastRay meets them: the
  // moving objects' first, then the still ones'. Filtering them with a ray's own test of each
  // leaf's box gives exactly the leaves CastRay hands on for that ray. False, with `out`
  // empty, for a box too large to gather for (cast each ray then).
  bool LeavesForRays(const btVector3& lo, const btVector3& hi, std::vector<const btDbvtNode*>& out);
  // Each notes when the still objects' tree changed, which forgets the kept leaves. Bounds
  // set to what they already are change nothing in either structure and are passed over.
  void setAabb(btBroadphaseProxy* proxy, const btVector3& lo, const btVector3& hi, btDispatcher* dispatcher) override;
  // What setAabb does with the bounds the proxy already has, for a caller that knows them
  // unchanged without working them out.
  void RefreshUnchanged(btBroadphaseProxy* proxy, btDispatcher* dispatcher);
  void destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  // Bullet leaves a new handle's bounds as the handle's last user left them: they are set.
  btBroadphaseProxy* createProxy(const btVector3& lo, const btVector3& hi, int shapeType, void* user, int group, int mask,
                                 btDispatcher* dispatcher) override;

 private:
  int FixedCount() const { return m_raycastAccelerator ? m_raycastAccelerator->m_sets[1].m_leaves : 0; }
  uint64_t fixedVersion_ = 0;
  FixedLeafCache fixedLeaves_;
  btAlignedObjectArray<const btDbvtNode*> rayStack_;
  std::vector<const btDbvtNode*> gatherStack_;  // scratch
};

// Refreshes the broadphase bounds of what can have moved: bodies Bullet moves, and the
// kinematic objects placed since the last refresh (Simulation marks them). Bullet's own
// refresh does every active object, and most of those are triggers riding on bodies, which
// only move when the simulation places them.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  // With the island passes of island_passes.h in place of Bullet's.
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
  void updateAabbs() override;
  // Kinematic bodies note their motion as Bullet's pass does, found among movers_.
  void saveKinematicState(btScalar timeStep) override;
  // While no body asks for swept contacts (none has a motion threshold), Bullet's pass only
  // resets each body's hit fraction: the motion it predicts for the test goes unused.
  void createPredictiveContacts(btScalar timeStep) override;
  // Every object but the plain still ones, in the world's order.
  const std::vector<btCollisionObject*>& MoversInWorldOrder();
  // Objects added and removed so far.
  unsigned long long changes() const { return changes_; }
  // Kept in step with movers_, the objects that can move (a track's hundreds of still ones
  // are never looked at).
  void addCollisionObject(btCollisionObject* o, int group, int mask) override;
  void addRigidBody(btRigidBody* body) override;
  void addRigidBody(btRigidBody* body, int group, int mask) override;
  void removeRigidBody(btRigidBody* body) override;
  void removeCollisionObject(btCollisionObject* o) override;

 private:
  void Track(btCollisionObject* o);
  void Untrack(btCollisionObject* o);
  std::vector<btCollisionObject*> movers_;
  // Whether movers_ is in the world's order: an object added goes last in both, but a
  // removal moves the world's last object into the gap.
  bool inWorldOrder_ = true;
  unsigned long long changes_ = 0;
};

// Bullet's own parts; made afresh whenever the simulation is empty, so a scene loaded again
// starts from the same state and runs the same way.
struct BulletWorld {
  explicit BulletWorld(CollisionFilter& filter);
  // Pools for contact manifolds and collision algorithms of a race's size rather than Bullet's
  // 4096 each (3.5 MB untouched by a race); past them Bullet takes from the heap.
  static btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
  }
  btDefaultCollisionConfiguration config{PoolSizes()};
  Dispatcher dispatcher{&config};
  Broadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
};

class Simulation {
 public:
  Simulation();
  ~Simulation();
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void AddBody(Rigidbody& rb);
  void RemoveBody(Rigidbody& rb);

  // Applies registrations, re-parenting and flag changes noticed so far.
  void Flush();
  // Notices transform and field changes, then applies them.
  void SyncTransforms();
  void Step(float dt);
  void ForgetScene(const Scene& s);

  bool Raycast(const RaycastQuery& q, RaycastHit* hit);
  // Rays under the same rules (all but origin and direction as in `rules`), each answered as
  // Raycast answers it alone, from one gathering of what they can meet.
  void RaycastEach(const RaycastQuery& rules, const Vector3* origins, const Vector3* directions, size_t count,
                   RaycastHit* hits, bool* found);
  std::vector<RaycastHit> RaycastAll(const RaycastQuery& q);
  template <typename Collector>
  void RayIntoStaticTriggers(const btVector3& from, const btVector3& to, Collector& collector);

  CollisionFilter& filter() { return filter_; }
  void IgnorePairs(const std::vector<const Collider*>& colliders, bool ignore);
  void IgnoreLayers(int a, int b, bool ignore);

  // For Rigidbody.
  void TeleportBody(BodyEntry& b);
  static Vector3 BodyVelocity(const BodyEntry* b);

  // For Collider.
  Bounds BoundsOf(ColliderEntry& e);

  size_t colliderCount() const { return colliders_.size(); }
  size_t bodyCount() const { return bodies_.size(); }
  const ContactTracker& contacts() const { return contacts_; }

 private:
  void Resolve(ColliderEntry& e);
  void Rebuild(ColliderEntry& e);
  void RebuildBody(BodyEntry& b);
  void RemoveObject(ColliderEntry& e);
  bool BroadphaseHasRoom();  // logs the first refusal
  void AddObject(ColliderEntry& e, const btTransform& placement);
  void RefreshPairs(ColliderEntry& e);
  void MarkOwnedForRebuild(const BodyEntry& b);
  void SyncBody(BodyEntry& b);
  void SyncCollider(ColliderEntry& e);
  void PlaceFollower(ColliderEntry& e);
  void PreIntegrate(float dt);
  void WriteBack();
  void FollowBodies();
  void CollectTouches();
  btTransform ObjectTransform(const BodyEntry& b) const;  // the body's object, from Bullet
  float EffectiveMass(const Rigidbody& rb, BodyEntry* report);
  TouchSide SideOf(const ColliderEntry& e) const;

  void RenewIfEmpty();
  // Static triggers: their tree, the trigger pass against them, ray casts into them.
  void PlaceIndexed(ColliderEntry& e);
  void FindStaticTriggerOverlaps();
  struct Mover {
    const btCollisionObject* object;
    const ColliderEntry* single;  // a follower's own entry; null for a body's compound
    btDbvtVolume bounds;
  };
  void OverlapStaticTriggers(const Mover& m);

 public:
  // For ray casts: the static triggers whose bounds the ray crosses.
  template <typename F>
  void ForEachStaticTriggerOnRay(const btVector3& from, const btVector3& to, F f) const;

 private:

  CollisionFilter filter_;
  std::unique_ptr<BulletWorld> bt_;
  bool used_ = false;
  MeshCache meshes_;
  btDbvt staticTriggers_;  // leaves carry their ColliderEntry
  uint64_t staticTriggersVersion_ = 0;  // raised whenever that tree changes
  ContactTracker contacts_;
  btSphereShape noShape_;  // for bodies without solid colliders: pairs with nothing

  std::vector<std::unique_ptr<ColliderEntry>> colliders_;
  std::vector<std::unique_ptr<BodyEntry>> bodies_;
  std::unordered_map<const GameObject*, BodyEntry*> bodyByObject_;
  std::vector<std::unique_ptr<ColliderEntry>> deadColliders_;
  std::vector<std::unique_ptr<BodyEntry>> deadBodies_;
  bool structureDirty_ = false;
  bool reportedFull_ = false;
  uint64_t fieldsSeenAt_ = ~0ull;  // NotedWrites::count() at the last sync
  bool fieldsWritten_ = true;      // since the sync before
  // What the per-step sync needs to pass over an unchanged collider, one entry per collider
  // in the same order, in one block: most steps touch nothing else of most colliders.
  struct QuickSync {
    const Transform* transform;
    uint64_t stamp;  // the entry's syncedStamp
    bool plain;      // nothing to do while the transform is unchanged (not a follower, no rebuild due)
  };
  std::vector<QuickSync> quick_;
  bool quickStale_ = true;  // remade after anything Flush changed
  QuickSync QuickOf(const ColliderEntry& e) const;
  StillColliders still_;  // regrouped with quick_
  bool resolveAll_ = false;
  int objectsAdded_ = 0;  // since the broadphase was last rebalanced
  std::vector<const Transform*> chain_;    // scratch
  std::vector<BodyEntry*> order_;          // scratch: bodies by depth
  std::vector<ColliderEntry*> nearTriggers_;  // scratch
  std::vector<Mover> movers_;                 // scratch
  std::vector<const btDbvtNode*> batchLeaves_;  // scratch for RaycastEach
  std::vector<signed char> batchMayHit_;        // scratch for RaycastEach
  struct BatchRay {
    RaycastQuery query;
    btVector3 from, to;
    float length;
    size_t index;
  };
  std::vector<BatchRay> batchRays_;             // scratch for RaycastEach
  std::vector<PartOverlap> overlapParts_;     // scratch
};

// Hands each leaf of the static-trigger tree that a query reaches to `f` as its entry.
template <typename F>
struct EntryLeaves final : btDbvt::ICollide {
  F& f;
  explicit EntryLeaves(F& fn) : f(fn) {}
  void Process(const btDbvtNode* leaf) override { f(*static_cast<ColliderEntry*>(leaf->data)); }
};

template <typename F>
void Simulation::ForEachStaticTriggerOnRay(const btVector3& from, const btVector3& to, F f) const {
  EntryLeaves<F> visit(f);
  if (staticTriggers_.m_root) btDbvt::rayTest(staticTriggers_.m_root, from, to, visit);
}

}  // namespace engine::physics_internal
