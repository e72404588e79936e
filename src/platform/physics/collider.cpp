/*
 * Ties a collider component to its entry in the physics world. Enabling registers it; disabling or
 * destroying it removes it through the entry's own world. Questions about its body or simulation
 * state flush that world before reading the entry, and a collider without one answers from its
 * transform hierarchy or with a plain default.
 */
#include "platform/physics/collider.h"

#include <atomic>

#include "platform/core/game_object.h"
#include "platform/physics/internal/simulation.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/raycast_hit.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
// Starts at 1, so 0 is never handed out first; atomic, so colliders built on different threads
// still get distinct ids.
std::atomic<uint64_t> g_nextColliderId{1};
}

Collider::Collider() : id_(g_nextColliderId.fetch_add(1)) {}

Collider::~Collider() {
  if (entry_) entry_->world->RemoveCollider(*this);
}

const ClassInfo& Collider::BaseClass() {
  static const ClassInfo info = ClassInfo::Of<Collider>("Collider")
                                    .Field("isTrigger", &Collider::isTrigger)
                                    .Field("friction", &Collider::friction)
                                    .Field("bounciness", &Collider::bounciness)
                                    .Property("attachedRigidbody", [](const Collider& c) {
                                      Rigidbody* rb = c.attachedRigidbody();
                                      return ComponentOwnerOrNull(rb);
                                    });
  return info;
}

void Collider::OnEnable() { PhysicsWorld::Instance().Register(*this); }

void Collider::OnDisable() {
  if (entry_) entry_->world->RemoveCollider(*this);
}

Rigidbody* Collider::attachedRigidbody() const {
  if (entry_) {
    entry_->world->Flush();
    // The entry is tested again rather than assumed to have survived Flush.
    if (entry_) return entry_->owner ? entry_->owner->rb : nullptr;
  }
  // Not simulated: the body it would join.
  for (const Transform* t = &transform(); t; t = t->parent())
    for (Rigidbody* rb : t->gameObject().GetComponents<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

bool Collider::simulated() const {
  if (!entry_) return false;
  entry_->world->Flush();
  return entry_ && entry_->role != physics_internal::Role::None;
}

Bounds Collider::bounds() const {
  if (!entry_) return Bounds(transform().position(), Vector3::zero());
  return entry_->world->BoundsOf(*entry_);
}

Transform* RaycastHit::transform() const {
  // The body wins, so hitting a collider on a child object yields the body's transform, not the
  // child's.
  if (rigidbody) return &rigidbody->transform();
  return collider ? &collider->transform() : nullptr;
}

}  // namespace engine
