#pragma once
// A ray against a mesh collider, from the leaves its mesh keeps near recent rays. The wheels
// cast short rays into the road every step, and Bullet's walk of the road's tree from the
// root for each costs far more than the one or two triangles it finds. The leaves are the
// ones Bullet's walk reaches, in its order, handed to the same triangle test, so the hits
// are the same to the bit.
#include <btBulletCollisionCommon.h>

namespace engine::physics_internal {

class MeshLeafCache;

// Hands `callback` every triangle of the mesh that Bullet's ray walk from `from` to `to`
// (both in the mesh's frame) would hand it, in the same order. False, with nothing called,
// for a tree the cache cannot walk (the caller then asks Bullet itself).
// `asker`, when given, names a ray cast again and again (a wheel's): the cache first tries
// the box of leaves that answered it last time.
bool WalkRayLeaves(const btBvhTriangleMeshShape& mesh, MeshLeafCache& cache, const btVector3& from, const btVector3& to,
                   btTriangleCallback& callback, const void* asker = nullptr);

// Casts the world ray from..to at a mesh object and reports what it hits to `result`, as
// Bullet's ray test of that one object does. False, with nothing reported, as above.
bool RayAgainstMesh(const btCollisionObject& object, const btBvhTriangleMeshShape& mesh, MeshLeafCache& cache,
                    const btVector3& from, const btVector3& to, btCollisionWorld::RayResultCallback& result,
                    const void* asker = nullptr);

}  // namespace engine::physics_internal
