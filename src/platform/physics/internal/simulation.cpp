// Registration and rebuilding: which Bullet objects stand for which colliders and bodies.
#include "platform/physics/internal/simulation.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/island_passes.h"
#include "platform/physics/internal/shape_factory.h"
#include "platform/physics/internal/trigger_overlap.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

constexpr float kSleepLinear = 0.1f;   // m/s
constexpr float kSleepAngular = 0.1f;  // rad/s
constexpr float kMinMass = 1e-7f;
// Objects added since the last rebalance that make a Flush pay for another one.
constexpr int kRebalanceAfter = 64;

bool IsTriggerObject(const btCollisionObject* o) {
  const ColliderEntry* e = AsCollider(o);
  return e && e->trigger;
}

// A body's object stands for all its child colliders, so the child is found through its own
// shape's user pointer, which Rebuild sets. A shape without one, such as the triangle Bullet makes
// up while testing a mesh, falls back to the record of the collision object.
const ColliderEntry* EntryOfWrapper(const btCollisionObjectWrapper* w) {
  if (auto* e = static_cast<const ColliderEntry*>(w->getCollisionShape()->getUserPointer())) return e;
  return AsCollider(w->getCollisionObject());
}

// Two surfaces meet with the average of their friction and bounciness. A contact on a mesh
// triangle (always the second object) gets its normal corrected at the triangle's inner edges.
bool CombineMaterials(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                      const btCollisionObjectWrapper* w1, int part1, int index1) {
  if (w1->getCollisionShape()->getShapeType() == TRIANGLE_SHAPE_PROXYTYPE) {
    // The edge data must exist before the adjustment below, which looks it up on the mesh's shape.
    if (const ColliderEntry* mesh = AsCollider(w1->getCollisionObject()); mesh && mesh->meshData)
      MeshCache::EnsureEdges(*mesh->meshData);
    btAdjustInternalEdgeContacts(cp, w1, w0, part1, index1);
  }
  const ColliderEntry* a = EntryOfWrapper(w0);
  const ColliderEntry* b = EntryOfWrapper(w1);
  if (a && b) {
    // Replaces the value Bullet has already combined by multiplying: frictions 0.6 and 1.0 give
    // 0.8 here, not 0.6.
    cp.m_combinedFriction = 0.5f * (a->friction + b->friction);
    cp.m_combinedRestitution = 0.5f * (a->bounciness + b->bounciness);
  }
  return true;
}

// The object's path in quotes, for messages.
std::string Quoted(const Component& c) {
  std::string s = "'";
  s += World::current().PathOf(c.gameObject());
  s += "'";
  return s;
}

// Takes an item out without shifting the rest: the last one moves into its slot and has its index
// rewritten, so removing 1 of 0..3 puts item 3 at 1. List order is not kept, and item->index must
// be right on entry. The removed item is parked in the graveyard, so raw pointers to it stay good
// until that list is cleared.
template <typename T>
void SwapRemove(std::vector<std::unique_ptr<T>>& list, T* item, std::vector<std::unique_ptr<T>>& graveyard) {
  size_t i = item->index;
  graveyard.push_back(std::move(list[i]));
  // The last item has nothing to fill its slot with: list[i] is already null by now, and writing
  // an index through it would crash.
  if (i + 1 != list.size()) {
    list[i] = std::move(list.back());
    list[i]->index = i;
  }
  list.pop_back();
}

}  // namespace

// ---------------------------------------------------------------- dispatcher

Dispatcher::Dispatcher(btCollisionConfiguration* config) : btCollisionDispatcher(config) {
  setNearCallback(&Dispatcher::NearCallback);
}

bool Dispatcher::needsCollision(const btCollisionObject* a, const btCollisionObject* b) {
  // A sleeping body still sits in its trigger: keep testing trigger pairs.
  if (IsTriggerObject(a) || IsTriggerObject(b)) return true;
  return btCollisionDispatcher::needsCollision(a, b);
}

// Each dispatch handles one kind of pair, picked by the phase: solid pairs go on to Bullet's
// contact code, trigger pairs only have their overlapping parts recorded. The pairs of the other
// kind are passed over, so both kinds are covered only by dispatching once in each phase.
void Dispatcher::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
  auto& self = static_cast<Dispatcher&>(dispatcher);
  auto* o0 = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  const bool trigger = IsTriggerObject(o0) || IsTriggerObject(o1);
  if (trigger != (self.phase == Phase::Triggers)) return;
  if (!trigger) {
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
    return;
  }
  // This scratch list is reused from pair to pair, so it is emptied before the next pair's parts
  // go in.
  self.parts_.clear();
  FindOverlaps(*o0, *o1, self.parts_);
  for (const PartOverlap& p : self.parts_) self.triggerOverlaps.push_back({o0, o1, p});
}

// ---------------------------------------------------------------- life

Broadphase::Broadphase()
    : bt32BitAxisSweep3(btVector3(-1e5f, -1e5f, -1e5f), btVector3(1e5f, 1e5f, 1e5f), capacity) {
  // A moving object's leaf in the ray casts' tree reaches ahead of it, so the tree is not
  // rebuilt around it every step; rays only meet a few more leaves for it.
  if (m_raycastAccelerator) m_raycastAccelerator->m_prediction = 2;
}

void Broadphase::Rebalance(btDispatcher* dispatcher) {
  if (!m_raycastAccelerator) return;
  // An object left alone for every stage moves to the fixed tree; one that moves later
  // goes back by itself.
  for (int i = 0; i < btDbvtBroadphase::STAGECOUNT; ++i) m_raycastAccelerator->collide(dispatcher);
  // Comes after the passes above, so the rebuilt trees already have the settled objects in the
  // fixed one.
  m_raycastAccelerator->optimize();
  ++fixedVersion_;
}

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config) {
  // The base constructor has already made Bullet's own island manager. It is destroyed and freed
  // the way Bullet does it, and the replacement comes from the same aligned allocator because the
  // base destructor will free it with btAlignedFree; a plain new would not match.
  m_islandManager->~btSimulationIslandManager();
  btAlignedFree(m_islandManager);
  m_islandManager = new (btAlignedAlloc(sizeof(MovingIslands), 16)) MovingIslands(*this);
}

// Sorts only when a removal has upset the order. Adding does not clear the flag: Bullet gives a
// new object the highest array index, and Track appends it at the end, so a sorted list stays
// sorted.
const std::vector<btCollisionObject*>& DynamicsWorld::MoversInWorldOrder() {
  if (!inWorldOrder_) {
    std::sort(movers_.begin(), movers_.end(), [](const btCollisionObject* a, const btCollisionObject* b) {
      return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
    inWorldOrder_ = true;
  }
  return movers_;
}

// Does Bullet's pass over the movers alone. Still objects are left out of that list by Track and
// are never kinematic, so nothing is missed. The call derives a kinematic body's velocity from how
// far it moved over timeStep.
void DynamicsWorld::saveKinematicState(btScalar timeStep) {
  for (btCollisionObject* o : movers_) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject()) body->saveKinematicState(timeStep);
  }
}

// One body with a motion threshold is enough to need Bullet's full pass. With none, the lines
// after the loop leave the same state behind for less work: no predictive contacts from the last
// step, and each hit fraction back at 1 so no motion is cut short.
void DynamicsWorld::createPredictiveContacts(btScalar timeStep) {
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i)
    if (m_nonStaticRigidBodies[i]->getCcdSquareMotionThreshold() != btScalar(0)) {
      btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
      return;
    }
  releasePredictiveContacts();
  for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) m_nonStaticRigidBodies[i]->setHitFraction(btScalar(1));
}

void DynamicsWorld::updateAabbs() {
  // In the world's own order, as Bullet's pass goes: the order bounds change in is the
  // order pairs are made in.
  auto& broadphase = static_cast<Broadphase&>(*getBroadphase());
  for (btCollisionObject* o : MoversInWorldOrder()) {
    if (!o->isActive()) continue;
    auto* record = static_cast<Record*>(o->getUserPointer());
    // An object without a record has no kept bounds to compare with, so it gets Bullet's plain
    // update.
    if (!record) {
      updateSingleAabb(o);
      continue;
    }
    // Objects that Bullet does not move itself are looked at only once something has marked their
    // bounds stale. The flag is cleared before the test below because either way out leaves the
    // bounds current.
    if (o->isStaticOrKinematicObject() && !record->boundsStale) continue;
    record->boundsStale = false;
    if (record->keptBounds.StillHold(*o)) {
      broadphase.RefreshUnchanged(o->getBroadphaseHandle(), getDispatcher());
      continue;
    }
    updateSingleAabb(o);
    // Noted only after the real update, so what is kept stands for bounds the broadphase has been
    // given.
    record->keptBounds.Note(*o);
  }
}

void DynamicsWorld::Track(btCollisionObject* o) {
  ++changes_;
  // Still objects (no body, not kinematic) never move: Bullet keeps them asleep.
  if (o->isStaticObject() && !o->isKinematicObject() && !btRigidBody::upcast(o)) return;
  // Bullet's addRigidBody goes through the virtual addCollisionObject, so one body is tracked
  // twice on its way in; the search keeps it in the list once.
  if (std::find(movers_.begin(), movers_.end(), o) == movers_.end()) movers_.push_back(o);
}

void DynamicsWorld::Untrack(btCollisionObject* o) {
  ++changes_;
  // Back in the world it gets a proxy anew, maybe with a new shape where the old one was.
  if (auto* record = static_cast<Record*>(o->getUserPointer())) record->keptBounds.Forget();
  movers_.erase(std::remove(movers_.begin(), movers_.end(), o), movers_.end());
}

void DynamicsWorld::addCollisionObject(btCollisionObject* o, int group, int mask) {
  btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
  Track(o);
}

void DynamicsWorld::addRigidBody(btRigidBody* body) {
  btDiscreteDynamicsWorld::addRigidBody(body);
  Track(body);
}

void DynamicsWorld::addRigidBody(btRigidBody* body, int group, int mask) {
  btDiscreteDynamicsWorld::addRigidBody(body, group, mask);
  Track(body);
}

void DynamicsWorld::removeRigidBody(btRigidBody* body) {
  Untrack(body);
  // Bullet fills the hole with its last object: of five, removing index 1 moves index 4 to 1. The
  // movers' order by index may then be wrong, so the next use sorts again.
  inWorldOrder_ = false;
  btDiscreteDynamicsWorld::removeRigidBody(body);
}

void DynamicsWorld::removeCollisionObject(btCollisionObject* o) {
  Untrack(o);
  inWorldOrder_ = false;
  btDiscreteDynamicsWorld::removeCollisionObject(o);
}

BulletWorld::BulletWorld(CollisionFilter& filter) {
  // A box landing flat on a road triangle needs its contact points all at once, or the first
  // lone corner contact tips and shoves it sideways.
  config.setConvexConvexMultipointIterations(3, 3);
  // Gravity, forces and drag are integrated by the simulation, before the solver runs.
  world.setGravity(btVector3(0, 0, 0));
  world.setForceUpdateAllAabbs(false);
  // The pair cache keeps just the pointer, so the filter has to outlive this world.
  broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
}

Simulation::Simulation() : bt_(std::make_unique<BulletWorld>(filter_)), noShape_(0.01f) {
  // Keep contact points until bodies are 10 cm apart (Bullet's default is 2 cm): a body
  // landing hard then keeps a full, steady set of points instead of sliding off the first one.
  gContactBreakingThreshold = 0.1f;
  CollisionFilter::InstallChildCallbacks();
  // A global of Bullet's, shared by all worlds in the process. It is called only for objects
  // flagged CF_CUSTOM_MATERIAL_CALLBACK, which AddObject and RebuildBody set; without that flag
  // the averaging and edge correction do not happen.
  gContactAddedCallback = &CombineMaterials;
}

// Called before the first collider or body goes into an emptied simulation, so it starts on a
// fresh Bullet world instead of one shaped by earlier contents. Clearing used_ keeps a world that
// has had nothing added from being made again.
void Simulation::RenewIfEmpty() {
  if (!used_ || !colliders_.empty() || !bodies_.empty()) return;
  deadColliders_.clear();
  deadBodies_.clear();
  bt_ = std::make_unique<BulletWorld>(filter_);
  used_ = false;
}

// Objects leave the Bullet world before the entries that own them are freed, since the world holds
// raw pointers. Each component's entry_ is cleared too, as components may outlive the simulation
// and would otherwise point at freed entries.
Simulation::~Simulation() {
  for (auto& e : colliders_) {
    RemoveObject(*e);
    e->collider->entry_ = nullptr;
  }
  for (auto& b : bodies_) {
    if (b->inWorld) bt_->world.removeRigidBody(b->body.get());
    b->rb->entry_ = nullptr;
  }
  colliders_.clear();
  bodies_.clear();
  deadColliders_.clear();
  deadBodies_.clear();
}

// Makes only the entry. Its owner, shape and Bullet object are worked out by Resolve and Rebuild
// at the next Flush, so several changes in between cost one rebuild. A collider that already has
// an entry is left as it is.
void Simulation::AddCollider(Collider& c) {
  if (c.entry_) return;
  RenewIfEmpty();
  used_ = true;
  auto e = std::make_unique<ColliderEntry>(*this, c);
  e->index = colliders_.size();
  c.entry_ = e.get();
  colliders_.push_back(std::move(e));
  structureDirty_ = true;
}

void Simulation::RemoveCollider(Collider& c) {
  ColliderEntry* e = c.entry_;
  if (!e) return;
  c.entry_ = nullptr;
  contacts_.ColliderRemoved(e->id);
  RemoveObject(*e);
  // A body keeps lists of its children and of the triggers riding on it: both must drop it.
  if ((e->role == Role::Child || e->role == Role::Follower) && e->owner) e->owner->dirty = true;
  e->removed = true;
  // Parked, not freed: the body's child list and compound still point at this entry and its shape
  // until the next Flush has rebuilt the body.
  SwapRemove(colliders_, e, deadColliders_);
  structureDirty_ = true;
}

void Simulation::AddBody(Rigidbody& rb) {
  if (rb.entry_) return;
  // The map holds one body per game object. A refused body keeps a null entry_, so a later
  // RemoveBody on it does nothing and leaves the first one in place.
  if (bodyByObject_.count(&rb.gameObject())) {
    Debug::LogError(Quoted(rb) + " already has a Rigidbody; the second one is left out of the physics world");
    return;
  }
  RenewIfEmpty();
  used_ = true;
  auto b = std::make_unique<BodyEntry>(*this, rb);
  b->index = bodies_.size();
  // Mass 1 and the placeholder shape only let the body be constructed; RebuildBody sets the real
  // values before it enters the world.
  btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &noShape_);
  b->body = std::make_unique<btRigidBody>(info);
  // The cast matters: the pointer is stored as void* and read back as Record*, so it must be the
  // address of the Record part, which need not be that of the whole entry.
  b->body->setUserPointer(static_cast<Record*>(b.get()));
  b->body->setFlags(b->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
  rb.entry_ = b.get();
  bodyByObject_[&rb.gameObject()] = b.get();
  bodies_.push_back(std::move(b));
  // The new body may take over any collider at or below its object, whether that was static or
  // belonged to a body further up, so all are resolved again.
  resolveAll_ = true;
  structureDirty_ = true;
}

void Simulation::RemoveBody(Rigidbody& rb) {
  BodyEntry* b = rb.entry_;
  if (!b) return;
  rb.entry_ = nullptr;
  if (b->inWorld) {
    if (!b->kinematic) {
      // Saved on the component because the Bullet body is on its way out; RebuildBody starts from
      // these fields if the component is added again.
      rb.velocity_ = FromBt(b->body->getLinearVelocity());
      rb.angularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    bt_->world.removeRigidBody(b->body.get());
    b->inWorld = false;
  }
  auto it = bodyByObject_.find(&rb.gameObject());
  if (it != bodyByObject_.end() && it->second == b) bodyByObject_.erase(it);
  // Its colliders go to an outer body or become static.
  for (auto& e : colliders_) {
    if (e->owner != b) continue;
    RemoveObject(*e);
    // Cleared before the body goes to the graveyard, so no collider is left with a pointer to an
    // entry the next Flush frees. The flags then let Resolve look for an outer body.
    e->owner = nullptr;
    e->role = Role::None;
    e->needsResolve = e->needsRebuild = true;
  }
  b->removed = true;
  SwapRemove(bodies_, b, deadBodies_);
  structureDirty_ = true;
}

// ---------------------------------------------------------------- structure

void Simulation::Flush() {
  if (!structureDirty_) return;
  // Cleared before the work, not after: Rebuild and AddObject may set it again to ask for another
  // try, and clearing it at the end would lose that.
  structureDirty_ = false;
  quickStale_ = true;
  if (resolveAll_) {
    resolveAll_ = false;
    for (auto& e : colliders_) e->needsResolve = true;
  }
  // The three passes depend on their order. Resolve picks owners and marks what must be rebuilt;
  // Rebuild makes shapes and marks their bodies dirty; RebuildBody then gathers finished children
  // into a compound. Run earlier, a body would gather children by old roles and shapes.
  for (auto& e : colliders_)
    if (e->needsResolve) Resolve(*e);
  for (auto& e : colliders_)
    if (e->needsRebuild) Rebuild(*e);
  // A body still dirty after its rebuild could not enter the world, for want of a finite pose or
  // of room. It keeps the structure dirty, so the next Flush tries again.
  bool retry = false;
  for (auto& b : bodies_) {
    if (b->dirty) RebuildBody(*b);
    retry = retry || b->dirty;
  }
  if (objectsAdded_ >= kRebalanceAfter) {
    // Objects added one by one leave the broadphase trees lopsided, and Bullet only moves
    // still objects into its tree of fixed ones over the next passes. A scene load adds
    // hundreds: settle them now (one pass per stage) and rebalance, for fast ray casts.
    bt_->broadphase.Rebalance(&bt_->dispatcher);
    staticTriggers_.optimizeTopDown();
    ++staticTriggersVersion_;
    objectsAdded_ = 0;
  }
  // Freed only now, once the bodies that pointed at removed colliders have new child lists and
  // compounds.
  deadColliders_.clear();
  deadBodies_.clear();
  structureDirty_ = structureDirty_ || retry;
}

void Simulation::Resolve(ColliderEntry& e) {
  e.needsResolve = false;
  e.syncedStamp = 0;  // the next sync looks at the whole chain again
  CollectChain(e.collider->transform(), chain_);
  BodyEntry* owner = nullptr;
  // The walk starts at the collider's own object and stops at the first body, so the nearest wins:
  // with bodies on a parent and a grandparent, the parent's owns the collider. With none found it
  // is static.
  for (const Transform* t : chain_) {
    auto it = bodyByObject_.find(&t->gameObject());
    if (it != bodyByObject_.end()) {
      owner = it->second;
      break;
    }
  }
  // A changed chain alters the collider's relative pose or scale even when the owner is the same,
  // so it forces a rebuild by itself.
  if (chain_ != e.ancestors) e.needsRebuild = true;
  e.ancestors = chain_;
  if (owner == e.owner) return;
  // Both sides change: the old body has to drop the collider and the new one has to take it in.
  if (e.owner) e.owner->dirty = true;
  if (owner) owner->dirty = true;
  e.owner = owner;
  e.needsRebuild = true;
}

void Simulation::Rebuild(ColliderEntry& e) {
  e.needsRebuild = false;
  e.syncedStamp = 0;
  Collider& c = *e.collider;
  RemoveObject(e);
  // Read before the role is reset below. The body's compound still points at the old shape, which
  // this function may free, so the body must be rebuilt later in the same Flush.
  if (e.role == Role::Child && e.owner) e.owner->dirty = true;
  e.role = Role::None;
  e.childIndex = -1;

  e.desc = c.shapeDesc();
  e.trigger = c.isTrigger;
  e.layer = c.gameObject().layer;
  e.friction = c.friction;
  e.bounciness = c.bounciness;
  CollectChain(c.transform(), chain_);
  e.ancestors = chain_;
  const Pose world = WorldPose(chain_);
  Pose ownerWorld;
  if (e.owner) {
    int k = IndexInChain(chain_, &e.owner->rb->transform());
    if (k < 0) {  // moved out from under its body since the last resolve
      e.needsResolve = e.needsRebuild = true;
      structureDirty_ = true;
      return;
    }
    // The chain is split at the body. For [wheel, arm, bike, root] with the body on bike, k is 2:
    // ownerWorld composes entries 3 to 2, and lastPose entries 1 to 0, the collider's pose
    // relative to the body. With k 0 the collider sits on the body's own object and that pose is
    // the identity.
    ownerWorld = ComposeChain(chain_, chain_.size() - 1, static_cast<size_t>(k));
    e.lastPose = k > 0 ? ComposeChain(chain_, static_cast<size_t>(k - 1)) : Pose{};
    e.scale = Vector3::Scale(ownerWorld.scale, e.lastPose.scale);
  } else {
    e.lastPose = world;
    e.scale = world.scale;
  }

  // A compound child goes where its body goes; anything else needs a usable placement itself.
  const bool child = e.owner && !e.trigger && e.desc.kind != ShapeDesc::Kind::Mesh;
  const bool placed = child || (Finite(world.position) && Finite(world.rotation) && Finite(ownerWorld.position) &&
                                Finite(ownerWorld.rotation));
  e.badPlacement = !placed;
  BuiltShape built = placed ? BuildShape(e.desc, e.scale, c.meshData(), meshes_) : BuiltShape{};
  std::string problem = placed ? built.problem : "its transform is not a finite placement";
  const bool meshOnMovingBody = built.shape && e.owner && e.desc.kind == ShapeDesc::Kind::Mesh && !e.trigger &&
                                !e.owner->rb->isKinematic;
  if (meshOnMovingBody) problem = "a MeshCollider can only move with a kinematic Rigidbody";
  // The role is still None here, so RebuildBody passes over this collider, and its object has
  // already left the world. The reason is logged once and not again until a rebuild succeeds.
  if (!built.shape || meshOnMovingBody) {
    e.shape.reset();
    e.meshData.reset();
    if (!e.reportedBadShape)
      Debug::LogError(c.className() + " on " + Quoted(c) + " is left out of the physics world: " + problem);
    e.reportedBadShape = true;
    return;
  }
  e.reportedBadShape = false;
  // The shape is replaced before the mesh data, so an old mesh shape goes while this entry still
  // holds the data it was made from.
  e.shape = std::move(built.shape);
  e.meshData = std::move(built.mesh);
  e.shape->setUserPointer(&e);
  e.offset = built.offset;
  e.volume = built.volume;

  if (!e.owner) {
    e.role = Role::Static;
    AddObject(e, ToBt(world.position + world.rotation * e.offset, world.rotation));
  } else {
    const Pose& rel = e.lastPose;
    // Bullet frames carry no scale, so the body's scale is worked into the distance: a collider 1
    // unit along x under a body scaled by 2 sits at 2. The offset was already scaled by
    // BuildShape.
    e.shapeFrame = ToBt(Vector3::Scale(ownerWorld.scale, rel.position) + rel.rotation * e.offset, rel.rotation);
    // A child becomes part of its body's compound and gets no object of its own. A follower,
    // either a trigger or a mesh, keeps a separate object placed at the body's pose times
    // shapeFrame.
    e.role = child ? Role::Child : Role::Follower;
    if (child) {
      e.owner->dirty = true;
      return;
    }
    AddObject(e, ToBt(ownerWorld.position, ownerWorld.rotation) * e.shapeFrame);
  }
}

void Simulation::AddObject(ColliderEntry& e, const btTransform& placement) {
  if (!e.object) {
    e.object = std::make_unique<btCollisionObject>();
    e.object->setUserPointer(static_cast<Record*>(&e));
  }
  btCollisionObject& o = *e.object;
  // Static triggers live in a tree of their own instead of Bullet's world. The choice is
  // remembered so that RemoveObject takes the object out of the place it was put in, even after
  // the role or trigger setting has changed.
  e.indexed = e.role == Role::Static && e.trigger;
  if (e.indexed) {
    o.setCollisionShape(e.shape.get());
    o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    o.setWorldTransform(placement);
    o.setInterpolationWorldTransform(placement);
    PlaceIndexed(e);
    e.objectInWorld = true;
    ++objectsAdded_;
    return;
  }
  if (!BroadphaseHasRoom()) {
    // The object is not marked as in the world, so a later RemoveObject has nothing to undo.
    e.needsRebuild = structureDirty_ = true;  // tried again at the next flush
    return;
  }
  o.setCollisionShape(e.shape.get());
  int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  // A follower is kinematic because the simulation, not Bullet's solver, decides where it goes.
  flags |= e.role == Role::Static ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
  if (e.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
  o.setCollisionFlags(flags);
  o.setFriction(e.friction);
  o.setRestitution(e.bounciness);
  o.setWorldTransform(placement);
  o.setInterpolationWorldTransform(placement);
  bt_->world.addCollisionObject(&o, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
  // Static objects never need their bounds refreshed by Bullet; followers always do.
  o.forceActivationState(e.role == Role::Static ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
  e.objectInWorld = true;
  ++objectsAdded_;
}

bool Simulation::BroadphaseHasRoom() {
  if (bt_->broadphase.hasRoom()) {
    reportedFull_ = false;
    return true;
  }
  // One message each time the world fills up; the flag falls again as soon as a check finds room.
  if (!reportedFull_)
    Debug::LogError("The physics world holds at most " + std::to_string(bt_->broadphase.room()) +
                    " solid colliders and bodies; the ones past that wait until others go");
  reportedFull_ = true;
  return false;
}

void Simulation::RemoveObject(ColliderEntry& e) {
  // Compound children have no object in the world, so callers may pass any entry whatever its
  // role.
  if (!e.objectInWorld) return;
  if (e.indexed) {
    staticTriggers_.remove(e.leaf);
    ++staticTriggersVersion_;
    // The leaf is gone from the tree; left set, it would make PlaceIndexed update a removed node
    // instead of inserting a new one.
    e.leaf = nullptr;
  } else {
    bt_->world.removeCollisionObject(e.object.get());
  }
  e.objectInWorld = false;
}

// Serves both a first placement and a move: without a leaf the trigger is inserted, with one its
// bounds are updated in place. The object's transform and shape must be set beforehand, as the
// bounds come from them.
void Simulation::PlaceIndexed(ColliderEntry& e) {
  btVector3 lo, hi;
  e.shape->getAabb(e.object->getWorldTransform(), lo, hi);
  const btDbvtVolume volume = btDbvtVolume::FromMM(lo, hi);
  if (e.leaf) staticTriggers_.update(e.leaf, const_cast<btDbvtVolume&>(volume));
  else e.leaf = staticTriggers_.insert(volume, &e);
  ++staticTriggersVersion_;
}

// A finite mass that is too small, zero or negative becomes kMinMass; infinity and NaN become 1.
// So 1e-8 gives 1e-7. The problem is logged once per body, and only when report is given. The
// message spells kMinMass out as text, so the two must change together.
float Simulation::EffectiveMass(const Rigidbody& rb, BodyEntry* report) {
  float m = rb.mass;
  if (std::isfinite(m) && m >= kMinMass) return m;
  if (report && !report->reportedMass) {
    Debug::LogError("Rigidbody on " + Quoted(rb) + " has mass " + std::to_string(m) +
                    "; a body needs a positive mass, so it uses " + (std::isfinite(m) ? "1e-07" : "1"));
    report->reportedMass = true;
  }
  return std::isfinite(m) ? kMinMass : 1.0f;
}

void Simulation::RebuildBody(BodyEntry& b) {
  b.dirty = false;
  Rigidbody& rb = *b.rb;
  // While the body is out of the world its velocity is kept in the component's fields; while a
  // dynamic body is in the world, Bullet's copy is the current one and replaces them below.
  Vector3 v = rb.velocity_, w = rb.angularVelocity_;
  if (b.inWorld) {
    if (!b.kinematic) {
      v = FromBt(b.body->getLinearVelocity());
      w = FromBt(b.body->getAngularVelocity());
    }
    // Taken out before its shape, mass and flags change, because Bullet sorts a body into its
    // lists by those when it is added.
    bt_->world.removeRigidBody(b.body.get());
    b.inWorld = false;
  }
  rb.velocity_ = rb.angularVelocity_ = Vector3::zero();

  b.children.clear();
  b.followers.clear();
  // Both lists follow from the roles Rebuild has just set. A collider that was left out has no
  // role and lands in neither.
  for (auto& e : colliders_) {
    if (e->owner != &b) continue;
    if (e->role == Role::Child) b.children.push_back(e.get());
    if (e->role == Role::Follower) b.followers.push_back(e.get());
  }
  b.kinematic = rb.isKinematic;
  b.mass = EffectiveMass(rb, &b);
  b.comVersion = rb.comVersion_;

  // The automatic centre is the average of the children's centres weighted by volume: volume 1 at
  // x 0 and volume 3 at x 4 give 12 / 4 = 3. With no volume at all it is the body's own origin.
  if (rb.automaticCenterOfMass_) {
    float total = 0;
    Vector3 sum;
    for (const ColliderEntry* c : b.children) {
      sum += FromBt(c->shapeFrame.getOrigin()) * c->volume;
      total += c->volume;
    }
    b.com = total > 0 ? sum / total : Vector3::zero();
  } else {
    b.com = rb.centerOfMass_;
  }

  b.compound = std::make_unique<btCompoundShape>(false, static_cast<int>(b.children.size()));
  float friction = 0, bounciness = 0;
  for (size_t i = 0; i < b.children.size(); ++i) {
    ColliderEntry* c = b.children[i];
    btTransform t = c->shapeFrame;
    // Bullet puts a body's origin at its centre of mass, so each child is moved back by it: with
    // the centre at y 0.5, a child at y 0.5 goes to 0. The body's placement further down adds the
    // same offset again.
    t.setOrigin(t.getOrigin() - ToBt(b.com));
    b.compound->addChildShape(t, c->shape.get());
    c->childIndex = static_cast<int>(i);
    friction += c->friction;
    bounciness += c->bounciness;
  }
  btCollisionShape* shape = b.children.empty() ? static_cast<btCollisionShape*>(&noShape_) : b.compound.get();
  btVector3 inertia(0, 0, 0);
  if (!b.kinematic) {
    // Without children there is no solid to compute inertia from, and Bullet takes zero inertia as
    // a body that cannot be turned. A tenth of the mass on each axis lets it rotate: mass 10 gives
    // 1.
    if (b.children.empty()) inertia = btVector3(1, 1, 1) * (0.1f * b.mass);
    else b.compound->calculateLocalInertia(b.mass, inertia);
  }
  btRigidBody& body = *b.body;
  body.setCollisionShape(shape);
  body.setMassProps(b.kinematic ? 0 : b.mass, inertia);
  // Read after setMassProps, which sets or clears Bullet's static flag by the mass; flags read
  // earlier could put the old one back.
  int flags = body.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  flags |= btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
  if (b.kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  body.setCollisionFlags(flags);
  if (!b.children.empty()) {
    // Plain averages for the body as a whole. In contacts where CombineMaterials finds both
    // colliders, it uses the touching child's own values instead.
    body.setFriction(friction / static_cast<float>(b.children.size()));
    body.setRestitution(bounciness / static_cast<float>(b.children.size()));
  }

  b.depth = DepthOf(rb.transform());
  b.lastPose = WorldPoseOf(rb.transform());
  b.syncedStamp = 0;
  if (!Finite(b.lastPose.position) || !Finite(b.lastPose.rotation)) {
    if (!b.reportedBadPose)
      Debug::LogError("Rigidbody on " + Quoted(rb) + " is left out of the physics world until its transform is a finite placement");
    b.reportedBadPose = true;
    b.dirty = true;  // tried again at the next step
    // The fields were zeroed above, so the velocity is put back for the next try to start from.
    rb.velocity_ = v;
    rb.angularVelocity_ = w;
    return;
  }
  b.reportedBadPose = false;
  if (!BroadphaseHasRoom()) {
    b.dirty = true;  // tried again at the next step
    return;
  }
  btTransform t = ToBt(b.lastPose.position + b.lastPose.rotation * b.com, b.lastPose.rotation);
  body.setCenterOfMassTransform(t);
  body.setLinearVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(v));
  body.setAngularVelocity(b.kinematic ? btVector3(0, 0, 0) : ToBt(w));
  body.setSleepingThresholds(kSleepLinear, kSleepAngular);
  // The world-space inertia depends on the rotation, so this has to follow the new transform.
  body.updateInertiaTensor();
  body.clearForces();
  bt_->world.addRigidBody(&body);
  body.setGravity(btVector3(0, 0, 0));
  // A kinematic body is kept from falling asleep. A dynamic one starts awake, and the timer reset
  // below gives it the full delay before it may sleep.
  body.forceActivationState(b.kinematic ? DISABLE_DEACTIVATION : ACTIVE_TAG);
  body.setDeactivationTime(0);
  b.inWorld = true;
  b.lastWritten = t;
}

// Only marks the colliders; the work happens at the next Flush, where rebuilding them makes their
// body dirty as needed.
void Simulation::MarkOwnedForRebuild(const BodyEntry& b) {
  for (auto& e : colliders_)
    if (e->owner == &b) e->needsRebuild = true;
  structureDirty_ = true;
}

// ---------------------------------------------------------------- filtering

void Simulation::RefreshPairs(ColliderEntry& e) {
  if (e.indexed) return;  // asked afresh every step
  if ((e.role == Role::Static || e.role == Role::Follower) && e.objectInWorld) {
    bt_->world.refreshBroadphaseProxy(e.object.get());
  } else if (e.role == Role::Child && e.owner && e.owner->inWorld) {
    // A child has no proxy of its own, so the pairs of its whole body are found afresh.
    bt_->world.refreshBroadphaseProxy(e.owner->body.get());
  }
}

void Simulation::IgnorePairs(const std::vector<const Collider*>& colliders, bool ignore) {
  std::vector<ColliderEntry*> changed;
  // Each collider is paired with those after it: three give 0-1, 0-2 and 1-2. Only the colliders
  // of pairs whose setting changed are collected, each once. A collider without an entry still has
  // its pairs recorded by id, and has nothing to refresh.
  for (size_t i = 0; i < colliders.size(); ++i)
    for (size_t j = i + 1; j < colliders.size(); ++j)
      if (filter_.SetPairIgnored(colliders[i]->physicsId(), colliders[j]->physicsId(), ignore)) {
        for (const Collider* c : {colliders[i], colliders[j]})
          if (c->entry_ && std::find(changed.begin(), changed.end(), c->entry_) == changed.end()) changed.push_back(c->entry_);
      }
  // Re-pair the objects so pairs that now may or may not touch are found again.
  std::vector<const BodyEntry*> refreshedBodies;
  for (ColliderEntry* e : changed) {
    // Children of one body share its proxy, so refreshing it once covers them all.
    if (e->role == Role::Child) {
      if (std::find(refreshedBodies.begin(), refreshedBodies.end(), e->owner) != refreshedBodies.end()) continue;
      refreshedBodies.push_back(e->owner);
    }
    RefreshPairs(*e);
  }
}

void Simulation::IgnoreLayers(int a, int b, bool ignore) {
  if (!filter_.SetLayersIgnored(a, b, ignore)) return;
  // Child colliders are left out here because the loop over the bodies refreshes the proxies they
  // share.
  for (auto& e : colliders_)
    if (e->role == Role::Static || e->role == Role::Follower) RefreshPairs(*e);
  for (auto& body : bodies_)
    if (body->inWorld) bt_->world.refreshBroadphaseProxy(body->body.get());
}

// ---------------------------------------------------------------- queries for components

Vector3 Simulation::BodyVelocity(const BodyEntry* b) {
  if (!b || !b->inWorld) return Vector3::zero();
  // A dynamic body answers with the velocity stored in its entry, not with the one Bullet holds at
  // this moment.
  return b->kinematic ? FromBt(b->body->getLinearVelocity()) : b->stepVelocity;
}

Bounds Simulation::BoundsOf(ColliderEntry& e) {
  // Pending changes go in first, since the role, child index and compound read below are only
  // right after a Flush.
  Flush();
  Collider& c = *e.collider;
  btTransform t;
  if (e.role == Role::Child && e.owner && e.owner->inWorld && e.childIndex >= 0) {
    // The child's frame in the compound is relative to the centre of mass, and so is the body's
    // world transform, so their product is the shape's placement.
    t = e.owner->body->getWorldTransform() * e.owner->compound->getChildTransform(e.childIndex);
  } else if ((e.role == Role::Static || e.role == Role::Follower) && e.objectInWorld) {
    t = e.object->getWorldTransform();
  } else {
    // A collider that is not in the world has no placed shape to measure; it gets an empty box at
    // its object's position.
    return Bounds(c.transform().position(), Vector3::zero());
  }
  btVector3 lo, hi;
  e.shape->getAabb(t, lo, hi);
  return Bounds::FromMinMax(FromBt(lo), FromBt(hi));
}

void Simulation::ForgetScene(const Scene& s) { contacts_.ForgetScene(s); }

}  // namespace engine::physics_internal
