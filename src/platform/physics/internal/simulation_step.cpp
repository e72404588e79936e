// The fixed step: pull transform changes in, integrate forces and drag, let Bullet solve,
// write moving bodies back, test triggers where bodies now are, report what touches.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/simulation.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_internal {

namespace {

// Contacts this far apart still count as touching (resting contacts hover around zero).
constexpr float kContactSlop = 0.01f;

btTransform BodyTransformFor(const Pose& object, const Vector3& com) {
  return ToBt(object.position + object.rotation * com, object.rotation);
}

float DragFactor(float drag, float dt) { return std::max(0.0f, 1.0f - std::max(0.0f, drag) * dt); }

// A transform moved to NaN or infinity would poison the solver: keep the last good pose.
bool UsablePose(const Pose& p, const Component& c, bool& reported) {
  if (Finite(p.position) && Finite(p.rotation) && Finite(p.scale)) {
    reported = false;
    return true;
  }
  if (!reported) {
    std::string text = "The transform of '";
    text += World::current().PathOf(c.gameObject());
    text += "' is not a finite placement; its ";
    text += c.className();
    text += " stays where it was";
    Debug::LogError(std::move(text));
  }
  reported = true;
  return false;
}

}  // namespace

void Simulation::Step(float dt) {
  if (!(dt > 0)) return;
  SyncTransforms();
  PreIntegrate(dt);
  bt_->dispatcher.phase = Dispatcher::Phase::Solve;
  bt_->world.stepSimulation(dt, 0, dt);
  WriteBack();
  FollowBodies();
  bt_->world.updateAabbs();
  bt_->world.computeOverlappingPairs();
  bt_->dispatcher.phase = Dispatcher::Phase::Triggers;
  bt_->dispatcher.triggerOverlaps.clear();
  bt_->dispatcher.dispatchAllCollisionPairs(bt_->broadphase.getOverlappingPairCache(), bt_->world.getDispatchInfo(), &bt_->dispatcher);
  bt_->dispatcher.phase = Dispatcher::Phase::Solve;
  FindStaticTriggerOverlaps();
  CollectTouches();
  contacts_.Dispatch();
}

// ---------------------------------------------------------------- transforms in

void Simulation::SyncTransforms() {
  Flush();
  for (auto& b : bodies_) SyncBody(*b);
  // Colliders' fields and their objects' layers are noted fields: when none was written
  // since the last look, no collider's fields need comparing.
  fieldsWritten_ = NotedWrites::count() != fieldsSeenAt_;
  fieldsSeenAt_ = NotedWrites::count();
  const size_t n = colliders_.size();
  if (quickStale_ || quick_.size() != n) {
    quick_.clear();
    for (const auto& e : colliders_) quick_.push_back(QuickOf(*e));
    quickStale_ = false;
    still_.Regroup(colliders_, bodies_, [this](uint32_t i) { return quick_[i].plain && !colliders_[i]->owner; });
  }
  // An unchanged collider costs a look at its transform's stamp; transforms are scattered
  // in memory, so each is asked for well before it is read.
  const std::vector<uint32_t>& due = still_.Due(fieldsWritten_);
  constexpr size_t kAhead = 16;
  for (size_t k = 0; k < due.size(); ++k) {
    if (k + kAhead < due.size()) quick_[due[k + kAhead]].transform->PrefetchWorldChangeStamp();
    const size_t i = due[k];
    const QuickSync& q = quick_[i];
    if (!fieldsWritten_ && q.plain && q.stamp != 0 && !ChainChangedSince(*q.transform, q.stamp)) continue;
    SyncCollider(*colliders_[i]);
    quick_[i] = QuickOf(*colliders_[i]);
  }
  Flush();
}

Simulation::QuickSync Simulation::QuickOf(const ColliderEntry& e) const {
  return {e.transform, e.syncedStamp, e.role != Role::Follower && !e.needsResolve && !e.needsRebuild};
}

void Simulation::SyncBody(BodyEntry& b) {
  Rigidbody& rb = *b.rb;
  if (rb.isKinematic != b.kinematic) {
    b.dirty = true;
    MarkOwnedForRebuild(b);  // whether a mesh may ride along depends on it
  } else if ((!b.kinematic && EffectiveMass(rb, &b) != b.mass) || rb.comVersion_ != b.comVersion) {
    b.dirty = true;
    structureDirty_ = true;
  }
  if (!b.inWorld) return;

  const Transform& tr = rb.transform();
  b.depth = DepthOf(tr);
  if (rb.movePosition_ || rb.moveRotation_) {
    Pose now = WorldPoseOf(tr);
    Vector3 p = rb.movePosition_.value_or(now.position);
    Quaternion q = rb.moveRotation_ ? rb.moveRotation_->normalized() : now.rotation;
    rb.movePosition_.reset();
    rb.moveRotation_.reset();
    rb.transform().SetPosition(p);
    rb.transform().SetRotation(q);
    b.lastPose = WorldPoseOf(tr);
    btTransform t = BodyTransformFor(b.lastPose, b.com);
    if (b.kinematic) {
      b.body->setWorldTransform(t);  // Bullet derives the sweep's velocity from the last pose
    } else {
      b.body->setCenterOfMassTransform(t);
      b.body->activate(true);
    }
    b.lastWritten = t;
    bt_->world.updateSingleAabb(b.body.get());
    return;
  }
  // Nothing above or at the body changed since the last look: nothing to compare.
  if (b.syncedStamp != 0 && !ChainChangedSince(tr, b.syncedStamp)) return;
  b.syncedStamp = Transform::latestChangeStamp();
  Pose p = WorldPoseOf(tr);
  if (p == b.lastPose) return;
  if (!UsablePose(p, rb, b.reportedBadPose)) return;
  if (p.scale != b.lastPose.scale) {
    b.dirty = true;
    MarkOwnedForRebuild(b);
  }
  b.lastPose = p;
  TeleportBody(b);
}

void Simulation::TeleportBody(BodyEntry& b) {
  if (!b.inWorld) return;
  b.lastPose = WorldPoseOf(b.rb->transform());
  btTransform t = BodyTransformFor(b.lastPose, b.com);
  b.body->setWorldTransform(t);
  b.body->setInterpolationWorldTransform(t);
  if (!b.kinematic) b.body->activate(true);
  b.lastWritten = t;
  bt_->world.updateSingleAabb(b.body.get());
}

void Simulation::SyncCollider(ColliderEntry& e) {
  if (e.needsResolve || e.needsRebuild) return;
  Collider& c = *e.collider;
  if (fieldsWritten_ && (c.isTrigger != e.trigger || c.gameObject().layer != e.layer || c.friction != e.friction ||
                         c.bounciness != e.bounciness || !(c.shapeDesc() == e.desc))) {
    e.needsRebuild = true;
    structureDirty_ = true;
    return;
  }
  // Most colliders are scenery that never moves: one stamp tells, with no placement
  // composed. Re-parenting stamps the moved transform, so it shows here too. The stamp kept
  // is only renewed when the chain did change, so an unchanged collider writes nothing.
  const uint64_t checkedAt = e.syncedStamp;
  if (checkedAt != 0 && !ChainChangedSince(*e.transform, checkedAt)) {
    if (e.role == Role::Follower && e.objectInWorld)
      PlaceFollower(e);
    return;
  }
  e.syncedStamp = Transform::latestChangeStamp();
  if (!SameChain(c.transform(), e.ancestors)) {
    e.needsResolve = true;
    structureDirty_ = true;
    e.syncedStamp = 0;
    return;
  }
  const std::vector<const Transform*>& chain = e.ancestors;  // as it stands now
  switch (e.role) {
    case Role::None:
      if (e.badPlacement) {
        Pose w = WorldPose(chain);
        if (Finite(w.position) && Finite(w.rotation)) {
          e.needsRebuild = true;
          structureDirty_ = true;
        }
      }
      return;
    case Role::Static: {
      Pose w = WorldPose(chain);
      if (w == e.lastPose) return;
      if (w.scale != e.lastPose.scale) {
        e.needsRebuild = true;
        structureDirty_ = true;
        return;
      }
      if (!UsablePose(w, c, e.reportedBadPose)) return;
      e.lastPose = w;
      btTransform t = ToBt(w.position + w.rotation * e.offset, w.rotation);
      e.object->setWorldTransform(t);
      e.object->setInterpolationWorldTransform(t);
      if (e.indexed) PlaceIndexed(e);
      else bt_->world.updateSingleAabb(e.object.get());
      return;
    }
    case Role::Child:
    case Role::Follower: {
      BodyEntry& owner = *e.owner;
      int k = IndexInChain(chain, &owner.rb->transform());
      // Most often only the body moved: the links below it are as they were, and so is the
      // collider's pose on the body.
      bool linksChanged = checkedAt == 0;
      for (int i = 0; i < k && !linksChanged; ++i) linksChanged = chain[static_cast<size_t>(i)]->changeStamp() > checkedAt;
      Pose rel = k > 0 && linksChanged ? ComposeChain(chain, static_cast<size_t>(k - 1)) : k > 0 ? e.lastPose : Pose{};
      if (rel != e.lastPose) {
        if (rel.scale != e.lastPose.scale) {
          e.needsRebuild = true;
          structureDirty_ = true;
          return;
        }
        e.lastPose = rel;
        e.shapeFrame = ToBt(Vector3::Scale(owner.lastPose.scale, rel.position) + rel.rotation * e.offset, rel.rotation);
        if (e.role == Role::Child && owner.inWorld && !owner.dirty && e.childIndex >= 0) {
          btTransform t = e.shapeFrame;
          t.setOrigin(t.getOrigin() - ToBt(owner.com));
          owner.compound->updateChildTransform(e.childIndex, t, true);
          owner.boundsStale = true;
          if (!owner.kinematic) owner.body->activate(true);
        }
      }
      if (e.role == Role::Follower && e.objectInWorld)
        PlaceFollower(e);
      return;
    }
  }
}

// A follower goes where its body's object was last synced, carried by its shape frame.
void Simulation::PlaceFollower(ColliderEntry& e) {
  e.object->setWorldTransform(ToBt(e.owner->lastPose.position, e.owner->lastPose.rotation) * e.shapeFrame);
  e.boundsStale = true;
}

// ---------------------------------------------------------------- forces

void Simulation::PreIntegrate(float dt) {
  const Vector3 gravity = Physics::gravity;
  for (auto& entry : bodies_) {
    BodyEntry& b = *entry;
    Rigidbody& rb = *b.rb;
    btRigidBody& body = *b.body;
    b.stepVelocity = Vector3::zero();
    const bool pushed = !(rb.acceleration_ == Vector3::zero()) || !(rb.torque_ == Vector3::zero()) ||
                        !(rb.angularAcceleration_ == Vector3::zero()) || !(rb.angularImpulse_ == Vector3::zero());
    const Vector3 acceleration = rb.acceleration_, torque = rb.torque_, angularAcceleration = rb.angularAcceleration_,
                  angularImpulse = rb.angularImpulse_;
    rb.acceleration_ = rb.torque_ = rb.angularAcceleration_ = rb.angularImpulse_ = Vector3::zero();
    if (!b.inWorld || b.kinematic) continue;
    if (!body.isActive()) {
      if (!pushed) continue;
      body.activate(true);
    }
    const btMatrix3x3& inverseInertia = body.getInvInertiaTensorWorld();
    Vector3 v = FromBt(body.getLinearVelocity());
    Vector3 w = FromBt(body.getAngularVelocity());
    if (rb.useGravity) v += gravity * dt;
    v += acceleration * dt;
    w += FromBt(inverseInertia * ToBt(torque)) * dt + angularAcceleration * dt + FromBt(inverseInertia * ToBt(angularImpulse));
    v *= DragFactor(rb.drag, dt);
    w *= DragFactor(rb.angularDrag, dt);
    float maxW = std::max(0.0f, rb.maxAngularVelocity);
    float wm = w.magnitude();
    if (wm > maxW) w = wm > 0 ? w * (maxW / wm) : Vector3::zero();

    const int f = rb.constraints;
    btVector3 linear(f & RigidbodyConstraints::FreezePositionX ? 0 : 1, f & RigidbodyConstraints::FreezePositionY ? 0 : 1,
                     f & RigidbodyConstraints::FreezePositionZ ? 0 : 1);
    btVector3 angular(f & RigidbodyConstraints::FreezeRotationX ? 0 : 1, f & RigidbodyConstraints::FreezeRotationY ? 0 : 1,
                      f & RigidbodyConstraints::FreezeRotationZ ? 0 : 1);
    body.setLinearFactor(linear);
    body.setAngularFactor(angular);
    v = Vector3::Scale(v, FromBt(linear));
    w = Vector3::Scale(w, FromBt(angular));
    if (!Finite(v) || !Finite(w)) v = w = Vector3::zero();
    body.setLinearVelocity(ToBt(v));
    body.setAngularVelocity(ToBt(w));
    b.stepVelocity = v;
  }
}

// ---------------------------------------------------------------- transforms out

btTransform Simulation::ObjectTransform(const BodyEntry& b) const {
  const btTransform& t = b.body->getWorldTransform();
  return btTransform(t.getBasis(), t.getOrigin() - t.getBasis() * ToBt(b.com));
}

void Simulation::WriteBack() {
  order_.clear();
  for (auto& b : bodies_)
    if (b->inWorld && !b->kinematic) order_.push_back(b.get());
  // Parents first, so a body under another body lands where it should.
  std::stable_sort(order_.begin(), order_.end(), [](const BodyEntry* a, const BodyEntry* b) { return a->depth < b->depth; });
  for (BodyEntry* b : order_) {
    const btTransform& t = b->body->getWorldTransform();
    if (t == b->lastWritten) continue;
    b->lastWritten = t;
    Quaternion q = FromBt(t.getRotation());
    Vector3 p = FromBt(t.getOrigin()) - q * b->com;
    Transform& tr = b->rb->transform();
    tr.SetPosition(p);
    tr.SetRotation(q);
    b->lastPose = WorldPoseOf(tr);
    b->written = true;
  }
  // What was just written is what the next sync would read back: it need not compare unless
  // something moves the body (or above it) before then. Parents went first, so no later
  // write here moved a body already written.
  const uint64_t now = Transform::latestChangeStamp();
  for (BodyEntry* b : order_)
    if (b->written) {
      b->written = false;
      b->syncedStamp = now;
    }
}

void Simulation::FollowBodies() {
  for (auto& b : bodies_) {
    if (!b->inWorld || b->followers.empty()) continue;
    btTransform object = ObjectTransform(*b);
    for (ColliderEntry* f : b->followers)
      if (f->objectInWorld) {
        f->object->setWorldTransform(object * f->shapeFrame);
        f->boundsStale = true;
      }
  }
}

// ---------------------------------------------------------------- touches

// What moves with a body (its shapes, its triggers) against the static triggers near it,
// under the same rules as pairs out of Bullet's broadphase.
void Simulation::FindStaticTriggerOverlaps() {
  if (!staticTriggers_.m_root) return;
  for (auto& b : bodies_) {
    if (!b->inWorld) continue;
    // A body and the triggers riding on it are close together: one look into the tree finds
    // the static triggers near any of them, and each then meets those its own bounds reach
    // (in the tree's order, as a look of its own would have found them).
    movers_.clear();
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    auto add = [&](const btCollisionObject& o, const ColliderEntry* single) {
      Mover m{&o, single, {}};
      btVector3 mlo, mhi;
      o.getCollisionShape()->getAabb(o.getWorldTransform(), mlo, mhi);
      m.bounds = btDbvtVolume::FromMM(mlo, mhi);
      lo.setMin(mlo);
      hi.setMax(mhi);
      movers_.push_back(m);
    };
    if (!b->children.empty()) add(*b->body, nullptr);
    for (ColliderEntry* f : b->followers)
      if (f->objectInWorld) add(*f->object, f);
    if (movers_.empty()) continue;
    nearTriggers_.clear();
    const btDbvtVolume around = btDbvtVolume::FromMM(lo, hi);
    if (const auto* kept = b->staticTriggersNear.LeavesNear(staticTriggers_, staticTriggersVersion_, lo, hi)) {
      // The leaves kept near here, filtered with the walk's own test: the walk's leaves.
      for (const btDbvtNode* leaf : *kept)
        if (Intersect(leaf->volume, around)) nearTriggers_.push_back(static_cast<ColliderEntry*>(leaf->data));
    } else {
      auto collect = [this](ColliderEntry& t) { nearTriggers_.push_back(&t); };
      EntryLeaves<decltype(collect)> near(collect);
      staticTriggers_.collideTV(staticTriggers_.m_root, around, near);
    }
    for (const Mover& m : movers_) OverlapStaticTriggers(m);
  }
}

void Simulation::OverlapStaticTriggers(const Mover& m) {
  for (ColliderEntry* t : nearTriggers_) {
    if (!Intersect(t->leaf->volume, m.bounds)) continue;
    if (m.single && !filter_.CollidersMayTouch(*m.single, *t)) continue;
    overlapParts_.clear();
    FindOverlaps(*m.object, *t->object, overlapParts_);
    for (const PartOverlap& p : overlapParts_) bt_->dispatcher.triggerOverlaps.push_back({m.object, t->object.get(), p});
  }
}

TouchSide Simulation::SideOf(const ColliderEntry& e) const {
  return TouchSide{e.id, e.collider, e.owner ? e.owner->rb : nullptr, BodyVelocity(e.owner)};
}

void Simulation::CollectTouches() {
  for (const Dispatcher::TriggerOverlap& o : bt_->dispatcher.triggerOverlaps) {
    const ColliderEntry* e0 = ColliderOf(o.a, o.parts.partA);
    const ColliderEntry* e1 = ColliderOf(o.b, o.parts.partB);
    if (!e0 || !e1 || e0 == e1 || e0->removed || e1->removed) continue;
    contacts_.Add(SideOf(*e0), SideOf(*e1), true, nullptr);
  }
  const int manifolds = bt_->dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m = bt_->dispatcher.getManifoldByIndexInternal(i);
    const int points = m->getNumContacts();
    if (points == 0) continue;
    const btCollisionObject* o0 = m->getBody0();
    const btCollisionObject* o1 = m->getBody1();
    for (int j = 0; j < points; ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      const ColliderEntry* e0 = ColliderOf(o0, pt.m_index0);
      const ColliderEntry* e1 = ColliderOf(o1, pt.m_index1);
      if (!e0 || !e1 || e0 == e1 || e0->removed || e1->removed) continue;
      if (pt.getDistance() > kContactSlop) continue;
      ContactPoint cp;
      cp.point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      cp.normal = FromBt(pt.m_normalWorldOnB);  // from body1 toward body0
      cp.separation = pt.getDistance();
      contacts_.Add(SideOf(*e0), SideOf(*e1), false, &cp);
    }
  }
}

}  // namespace engine::physics_internal
