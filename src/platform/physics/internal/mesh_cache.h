#pragma once
// Triangle data and bounding-volume trees for mesh colliders, built once per mesh and scale
// and shared by every collider that uses them (a road's tree and edge table take a good part
// of a tenth of a second). The last few built are kept for the whole program, found again by
// their triangles, so a scene loaded again (a replay, the next level) does not build its
// meshes again.
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/internal/mesh_leaf_cache.h"

namespace engine {
struct CollisionMesh;
}

namespace engine::physics_internal {

struct MeshShapeData {
  std::shared_ptr<const CollisionMesh> mesh;
  Vector3 scale = Vector3::one();
  uint64_t contentHash = 0;
  std::vector<Vector3> vertices;     // scaled copy, when the scale is not one
  std::vector<int32_t> triangles;    // rewound copy, when the scale mirrors the mesh
  std::unique_ptr<btTriangleIndexVertexArray> array;
  // Owns the tree the colliders share, built when something first reaches into one of them
  // (EnsureTree): a race's ground is mostly never touched, and the trees of a whole track
  // took a third of the first race's build.
  std::unique_ptr<btBvhTriangleMeshShape> tree;
  // Which triangle edges are inside the surface, so a body sliding over the seam between two
  // triangles is not kicked sideways by the edge. Filled at the first contact on the mesh
  // (EnsureEdges): much of a track's ground is never touched by anything solid, and the
  // table costs more to build than the tree.
  std::unique_ptr<btTriangleInfoMap> edges = std::make_unique<btTriangleInfoMap>();
  bool edgesBuilt = false;
  // Where triggers on the mesh have been asked about lately (trigger_overlap.cpp), and
  // where rays have been cast into it (mesh_ray.cpp): the wheels' short rays ask near the
  // bikes every step, the triggers' boxes a little wider, each kept apart from the other.
  // A trigger moves half a metre a step at race speed: a box reaching 1.5 m past it lasts
  // it a few steps, and lists fewer leaves for each query to look through than a wider one.
  MeshLeafCache leafCache{1.5f};
  // A wheel's ray is thin and moves along the road: a longer box lasts it more steps.
  MeshLeafCache rayLeafCache{2.5f};
};

class MeshCache {
 public:
  // Null (and `problem` set) when the mesh cannot be used.
  std::shared_ptr<MeshShapeData> Get(const std::shared_ptr<const CollisionMesh>& mesh, const Vector3& scale,
                                     std::string& problem);
  // A shape of its own for one collider, on the shared tree. Contacts and overlaps build the
  // tree when they first reach into the shape; a ray cast must call EnsureTree first, since
  // Bullet walks a mesh's tree for rays without asking the shape.
  static std::unique_ptr<btBvhTriangleMeshShape> MakeShape(MeshShapeData& data);
  // Builds the mesh's tree unless it is built, and hands it to `shape` (one MakeShape made).
  static void EnsureTree(MeshShapeData& data, btBvhTriangleMeshShape& shape);
  // Builds the edge table the mesh's shapes point at, unless it is built.
  static void EnsureEdges(MeshShapeData& data);
  // Built meshes kept when no collider uses them, at most this many bytes of them.
  static constexpr size_t kKeptBytes = 32u << 20;
  // Forgets the kept meshes (for tests).
  static void ForgetKept();

 private:
  struct Slot {
    std::weak_ptr<const CollisionMesh> mesh;  // the mesh asked for (may differ from data's own)
    Vector3 scale;
    std::weak_ptr<MeshShapeData> data;
  };
  std::vector<Slot> slots_;
};

}  // namespace engine::physics_internal
