#include "platform/physics/internal/mesh_ray.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "platform/physics/internal/mesh_leaf_cache.h"

namespace engine::physics_internal {

MeshRayReport::MeshRayReport(const btVector3& from, const btVector3& to, const btCollisionObject& object,
                             btCollisionWorld::RayResultCallback& result)
    : btTriangleRaycastCallback(from, to, result.m_flags), object_(object), result_(result) {
  m_hitFraction = result.m_closestHitFraction;
}

// As Bullet reports a mesh's triangle hit to a world ray's result: the normal turned into the
// world, the triangle as the shape part's index.
btScalar MeshRayReport::reportHit(const btVector3& normalLocal, btScalar fraction, int part, int triangle) {
  btCollisionWorld::LocalShapeInfo info;
  info.m_shapePart = part;
  info.m_triangleIndex = triangle;
  const btVector3 normalWorld = object_.getWorldTransform().getBasis() * normalLocal;
  btCollisionWorld::LocalRayResult hit(&object_, &info, normalWorld, fraction);
  return result_.addSingleResult(hit, true);
}

MeshRayLeaves::MeshRayLeaves(const btBvhTriangleMeshShape& mesh, const btVector3& from, const btVector3& to)
    : bvh_(*const_cast<btBvhTriangleMeshShape&>(mesh).getOptimizedBvh()), triangles_(*mesh.getMeshInterface()), from_(from) {
  // The ray's slab test as Bullet's walk sets it up: a unit direction's inverse, its zero
  // parts made huge, and the ray's length along it.
  btVector3 direction = to - from;
  direction.safeNormalize();
  lambdaMax_ = direction.dot(to - from);
  for (int k = 0; k < 3; ++k)
    inverse_[k] = direction[k] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / direction[k];
  for (int k = 0; k < 3; ++k) sign_[k] = inverse_[k] < 0;
  lo_ = from;
  hi_ = from;
  lo_.setMin(to);
  hi_.setMax(to);
}

void MeshRayLeaves::Visit(const btQuantizedBvhNode& leaf, btTriangleCallback& callback) const {
  const btVector3 bounds[2] = {bvh_.unQuantize(leaf.m_quantizedAabbMin), bvh_.unQuantize(leaf.m_quantizedAabbMax)};
  btScalar entry = 1;
  if (!btRayAabb2(from_, inverse_, sign_, bounds, entry, 0, lambdaMax_)) return;
  btVector3 corner[3];
  LeafTriangle(triangles_, leaf, corner);
  callback.processTriangle(corner, leaf.getPartId(), leaf.getTriangleIndex());
}

bool WalkRayLeaves(const btBvhTriangleMeshShape& mesh, MeshLeafCache& cache, const btVector3& from, const btVector3& to,
                   btTriangleCallback& callback, const void* asker) {
  const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(mesh).getOptimizedBvh();
  if (!bvh) return false;
  const MeshRayLeaves ray(mesh, from, to);
  bool walked = false;
  // A node's boxes hold its children's, so a leaf whose own box the ray meets is one the walk
  // from the root reaches.
  cache.ForEachLeafIn(
      *bvh, ray.lo(), ray.hi(), walked,
      [&](const btQuantizedBvhNode& leaf) {
        ray.Visit(leaf, callback);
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
  MeshRayReport report(localFrom, localTo, object, result);
  return WalkRayLeaves(mesh, cache, localFrom, localTo, report, asker);
}

}  // namespace engine::physics_internal
