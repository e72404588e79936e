#pragma once
// The static calls game code makes: settings, ray casts and collision filtering.
#include <limits>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/raycast_hit.h"

namespace engine {

class Collider;
class Transform;

struct Physics {
  // Settings, read at every step or query.
  static Vector3 gravity;             // (0, -9.81, 0)
  static bool queriesHitTriggers;     // ray casts report triggers unless told otherwise (true)
  static bool queriesHitBackfaces;    // ray casts see the back of mesh triangles (false)
  static bool autoSyncTransforms;     // ray casts first pick up moved transforms (false)

  static constexpr int kIgnoreRaycastLayer = 2;
  static constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);
  static constexpr int kAllLayers = ~0;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // The nearest hit along the ray; `skip` leaves out every collider in that hierarchy.
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = kInfinity,
                      int layerMask = kDefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                      const Transform* skip = nullptr);
  // Several rays under the same rules at once, as a vehicle casts one under each wheel:
  // found[i] and hits[i] are what Raycast gives for origins[i] and directions[i] alone.
  // Cheaper than one call each when the rays lie close together.
  static void RaycastEach(const Vector3* origins, const Vector3* directions, size_t count, RaycastHit* hits, bool* found,
                          float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                          const Transform* skip = nullptr);
  // Every collider the ray meets, nearest first, one hit per collider.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                                            const Transform* skip = nullptr);

  // Pairs of colliders that never touch (no contacts, no trigger events). Kept while the
  // colliders are disabled and enabled again.
  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);
  // Every pair of colliders now in the hierarchy under `root` (a rider's parts and its bike).
  static void IgnoreCollisionsWithin(Transform& root, bool ignore = true);

  // The layer collision matrix (layers 0 to 31).
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // Pushes transform changes made since the last step to the physics world now.
  static void SyncTransforms();
};

}  // namespace engine
