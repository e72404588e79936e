/*
 * Forwards the engine's physics calls to the one Simulation this service owns. Colliders and
 * bodies enter and leave through Register and Unregister, queries and filter changes go straight
 * through, and the fixed step and scene unloading callbacks are passed on in the same way.
 */
#include "platform/physics/physics_world.h"

#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/physics/internal/simulation.h"

namespace engine {

PhysicsWorld::PhysicsWorld() : sim_(std::make_unique<physics_internal::Simulation>()) {}
// Defined here and not in the header because unique_ptr needs the complete Simulation type to
// delete it, and the header only forward-declares that type.
PhysicsWorld::~PhysicsWorld() = default;

// Looks the service up in the current world on each call, so the result follows a change of world.
PhysicsWorld& PhysicsWorld::Instance() { return World::current().GetService<PhysicsWorld>(); }

void PhysicsWorld::Register(Collider& c) { sim_->AddCollider(c); }
void PhysicsWorld::Unregister(Collider& c) { sim_->RemoveCollider(c); }
void PhysicsWorld::Register(Rigidbody& rb) { sim_->AddBody(rb); }
void PhysicsWorld::Unregister(Rigidbody& rb) { sim_->RemoveBody(rb); }

bool PhysicsWorld::Raycast(const RaycastQuery& q, RaycastHit* hit) { return sim_->Raycast(q, hit); }
void PhysicsWorld::RaycastEach(const RaycastQuery& rules, const Vector3* origins, const Vector3* directions, size_t count,
                               RaycastHit* hits, bool* found) {
  sim_->RaycastEach(rules, origins, directions, count, hits, found);
}
std::vector<RaycastHit> PhysicsWorld::RaycastAll(const RaycastQuery& q) { return sim_->RaycastAll(q); }

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  sim_->IgnorePairs({&a, &b}, ignore);
}
bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  // The pair is looked up by the colliders' physics ids, not by their addresses.
  return sim_->filter().PairIgnored(a.physicsId(), b.physicsId());
}
void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) { sim_->IgnoreLayers(a, b, ignore); }
bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const { return sim_->filter().LayersIgnored(a, b); }

void PhysicsWorld::SyncTransforms() { sim_->SyncTransforms(); }
void PhysicsWorld::Step(float dt) { sim_->Step(dt); }

size_t PhysicsWorld::colliderCount() const { return sim_->colliderCount(); }
size_t PhysicsWorld::bodyCount() const { return sim_->bodyCount(); }

// Reads the global step length at each call, while Step takes whatever length its caller gives.
void PhysicsWorld::OnFixedStep() { sim_->Step(Time::fixedDeltaTime); }
void PhysicsWorld::OnSceneUnloading(Scene& s) { sim_->ForgetScene(s); }

}  // namespace engine
