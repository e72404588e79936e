/*
 * Turns the static calls of game code into calls on the current world's PhysicsWorld, with no
 * state here beyond the global settings. The ray casts first pack their arguments into a
 * RaycastQuery through MakeQuery, and the layer calls check their layer numbers before passing
 * them on. Filter changes and queries reach the same service, so both act on the world that is
 * current when the call is made.
 */
#include "platform/physics/physics.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/internal/simulation.h"
#include "platform/physics/physics_world.h"

namespace engine {

Vector3 Physics::gravity{0, -9.81f, 0};
bool Physics::queriesHitTriggers = true;
bool Physics::queriesHitBackfaces = false;
bool Physics::autoSyncTransforms = false;

namespace {

// Settles the trigger choice at call time, so the query carries a plain yes or no: Collide gives
// true and Ignore gives false whatever the global says, while UseGlobal copies queriesHitTriggers
// as it stands now.
RaycastQuery MakeQuery(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                       QueryTriggerInteraction triggers, const Transform* skip) {
  bool hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                     (triggers == QueryTriggerInteraction::UseGlobal && Physics::queriesHitTriggers);
  return RaycastQuery{origin, direction, maxDistance, layerMask, hitTriggers, skip};
}

// Accepts 0 to 31, one layer for each bit of a 32-bit mask. A value such as -1 or 32 logs an error
// naming the public call and gives false, and the callers then stop.
bool ValidLayer(int layer, const char* call) {
  if (layer >= 0 && layer < 32) return true;
  Debug::LogError(std::string("Physics.") + call + ": layer " + std::to_string(layer) + " is outside 0 to 31");
  return false;
}

}  // namespace

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
  return PhysicsWorld::Instance().Raycast(MakeQuery(origin, direction, maxDistance, layerMask, triggers, nullptr), nullptr);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers, const Transform* skip) {
  return PhysicsWorld::Instance().Raycast(MakeQuery(origin, direction, maxDistance, layerMask, triggers, skip), &hit);
}

void Physics::RaycastEach(const Vector3* origins, const Vector3* directions, size_t count, RaycastHit* hits, bool* found,
                          float maxDistance, int layerMask, QueryTriggerInteraction triggers, const Transform* skip) {
  // The zero origin and direction are placeholders: this query carries only the rules the rays
  // share, and each ray's own values come from the arrays.
  PhysicsWorld::Instance().RaycastEach(MakeQuery(Vector3::zero(), Vector3::zero(), maxDistance, layerMask, triggers, skip),
                                       origins, directions, count, hits, found);
}

std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            int layerMask, QueryTriggerInteraction triggers, const Transform* skip) {
  return PhysicsWorld::Instance().RaycastAll(MakeQuery(origin, direction, maxDistance, layerMask, triggers, skip));
}

void Physics::IgnoreCollision(Collider& a, Collider& b, bool ignore) { PhysicsWorld::Instance().IgnoreCollision(a, b, ignore); }

bool Physics::GetIgnoreCollision(const Collider& a, const Collider& b) {
  return PhysicsWorld::Instance().GetIgnoreCollision(a, b);
}

void Physics::IgnoreCollisionsWithin(Transform& root, bool ignore) {
  std::vector<Collider*> found = root.gameObject().GetComponentsInChildren<Collider>(true);
  // The copy is needed because a vector of Collider pointers does not convert to a vector of const
  // Collider pointers.
  std::vector<const Collider*> colliders(found.begin(), found.end());
  PhysicsWorld::Instance().simulation().IgnorePairs(colliders, ignore);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA, "IgnoreLayerCollision") || !ValidLayer(layerB, "IgnoreLayerCollision")) return;
  PhysicsWorld::Instance().IgnoreLayerCollision(layerA, layerB, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
  // A layer out of range is logged and then reported as not ignored.
  if (!ValidLayer(layerA, "GetIgnoreLayerCollision") || !ValidLayer(layerB, "GetIgnoreLayerCollision")) return false;
  return PhysicsWorld::Instance().GetIgnoreLayerCollision(layerA, layerB);
}

void Physics::SyncTransforms() { PhysicsWorld::Instance().SyncTransforms(); }

}  // namespace engine
