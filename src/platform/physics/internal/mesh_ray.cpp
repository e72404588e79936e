#include "platform/physics/internal/mesh_ray.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/internal/mesh_leaf_cache.h"

namespace engine::physics_internal {

namespace {

// Bullet's own reporting of a mesh's triangle hit to a world ray's result: the normal turned
// into the world, the triangle as the shape part's index.
class ReportToResult final : public btTriangleRaycastCallback {
 public:
  ReportToResult(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                 btCollisionWorld::RayResultCallback& result)
      : btTriangleRaycastCallback(from, to, result.m_flags), object_(object), result_(result) {
    m_hitFraction = result.m_closestHitFraction;
  }

  btScalar reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = part;
    info.m_triangleIndex = triangle;
    const btVector3 normalWorld = object_.getWorldTransform().getBasis() * normalLocal;
    btCollisionWorld::LocalRayResult hit(&object_, &info, normalWorld, fraction);
    return result_.addSingleResult(hit, true);
  }

 private:
  const btCollisionObject& object_;
  btCollisionWorld::RayResultCallback& result_;
};

}  // namespace

bool WalkRayLeaves(const btBvhTriangleMeshShape& mesh, MeshLeafCache& cache, const btVector3& from, const btVector3& to,
                   btTriangleCallback& callback, const void* asker) {
  const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(mesh).getOptimizedBvh();
  if (!bvh) return false;
  // The ray's slab test as Bullet's walk sets it up: a unit direction's inverse, its zero
  // parts made huge, and the ray's length along it.
  btVector3 direction = to - from;
  direction.safeNormalize();
  const btScalar lambdaMax = direction.dot(to - from);
  btVector3 inverse;
  for (int k = 0; k < 3; ++k) inverse[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
  const unsigned sign[3] = {inverse[0] < 0, inverse[1] < 0, inverse[2] < 0};
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  const btStridingMeshInterface& triangles = *mesh.getMeshInterface();
  btVector3 corner[3];
  bool walked = false;
  // A node's boxes hold its children's, so a leaf whose own box the ray meets is one the walk
  // from the root reaches.
  cache.ForEachLeafIn(
      *bvh, lo, hi, walked,
      [&](const btQuantizedBvhNode& leaf) {
        const btVector3 bounds[2] = {bvh->unQuantize(leaf.m_quantizedAabbMin), bvh->unQuantize(leaf.m_quantizedAabbMax)};
        btScalar entry = 1;
        if (!btRayAabb2(from, inverse, sign, bounds, entry, 0, lambdaMax)) return false;
        LeafTriangle(triangles, leaf, corner);
        callback.processTriangle(corner, leaf.getPartId(), leaf.getTriangleIndex());
        return false;
      },
      asker);
  return walked;
}

bool RayAgainstMesh(const btCollisionObject& object, const btBvhTriangleMeshShape& mesh, MeshLeafCache& cache,
                    const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                    const void* asker) {
  const btTransform toObject = object.getWorldTransform().inverse();
  const btVector3 localFrom = toObject * from, localTo = toObject * to;
  ReportToResult report(localFrom, localTo, object, result);
  return WalkRayLeaves(mesh, cache, localFrom, localTo, report, asker);
}

}  // namespace engine::physics_internal
