#pragma once
// Triangle data and bounding-volume trees for mesh colliders, built once per mesh and scale
// and shared by every collider that uses them (a road mesh's tree takes milliseconds).
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"

namespace engine {
struct CollisionMesh;
}

namespace engine::physics_internal {

struct MeshShapeData {
  std::shared_ptr<const CollisionMesh> mesh;
  std::vector<Vector3> vertices;     // scaled copy, when the scale is not one
  std::vector<int32_t> triangles;    // rewound copy, when the scale mirrors the mesh
  std::unique_ptr<btTriangleIndexVertexArray> array;
  std::unique_ptr<btBvhTriangleMeshShape> tree;  // owns the tree the colliders share
  // Which triangle edges are inside the surface, so a body sliding over the seam between two
  // triangles is not kicked sideways by the edge.
  std::unique_ptr<btTriangleInfoMap> edges;
};

class MeshCache {
 public:
  // Null (and `problem` set) when the mesh cannot be used.
  std::shared_ptr<MeshShapeData> Get(const std::shared_ptr<const CollisionMesh>& mesh, const Vector3& scale,
                                     std::string& problem);
  // A shape of its own for one collider, on the shared tree.
  static std::unique_ptr<btBvhTriangleMeshShape> MakeShape(MeshShapeData& data);

 private:
  struct Slot {
    const CollisionMesh* mesh;
    Vector3 scale;
    std::weak_ptr<MeshShapeData> data;
  };
  std::vector<Slot> slots_;
};

}  // namespace engine::physics_internal
