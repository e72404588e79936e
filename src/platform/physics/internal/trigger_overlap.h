#pragma once
// Whether a trigger pair's shapes overlap. A trigger only needs a yes or no per pair of
// parts (a compound's children, or the object's own shape), so this skips Bullet's contact
// manifolds and stops at the first mesh triangle found inside.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace engine::physics_internal {

// A pair of overlapping parts: compound child indices, -1 for an object's own shape.
struct PartOverlap {
  int partA = -1;
  int partB = -1;
};

// Appends every overlapping pair of parts of `a` and `b`. Compound children the collision
// filter keeps apart are skipped, as Bullet's own compound pass does.
void FindOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<PartOverlap>& out);

// Whether two shapes at these placements overlap; either may be a mesh, not both. A mesh of
// a collider's uses the leaves its mesh keeps near recent queries.
bool ShapesOverlap(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b, const btTransform& bt);

class MeshLeafCache;
// The convex-against-mesh test with the mesh's leaves taken from `cache` (exposed for tests).
bool ConvexMeshOverlap(const btConvexShape& convex, const btTransform& ct, const btBvhTriangleMeshShape& mesh,
                       const btTransform& mt, MeshLeafCache& cache);

}  // namespace engine::physics_internal
