/*
 * Turns a collision mesh and a scale into Bullet triangle data that many shapes share. Get looks
 * from cheapest to dearest: this cache's live slots, the program-wide kept meshes by address, then
 * those by content, and only then builds. The slots hold weak references, while the kept list owns
 * its entries under a mutex. The tree and the edge table are left for EnsureTree and EnsureEdges,
 * which fill them in once for all shapes on the data.
 */
#include "platform/physics/internal/mesh_cache.h"

#include <algorithm>
#include <deque>
#include <mutex>

#include "platform/physics/internal/edge_table.h"
#include "platform/physics/mesh_collider.h"

namespace engine::physics_internal {

namespace {

// Neither the scale nor the array lengths go into the hash, so Find checks them itself.
uint64_t ContentHash(const CollisionMesh& m) {
  // FNV-1a over the raw bytes: a cheap first look before the exact comparison.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* bytes, size_t n) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  };
  mix(m.vertices.data(), m.vertices.size() * sizeof(Vector3));
  mix(m.triangles.data(), m.triangles.size() * sizeof(int32_t));
  return h;
}

// The tree and edge table count whether built or not, so building them later does not upset the
// running total. For 2000 triangles the mesh's own indices take 24000 bytes, the tree 64000 and
// the table 64000, with the vertices on top.
size_t BytesOf(const MeshShapeData& d) {
  const size_t triangles = d.mesh->triangles.size() / 3;
  // Vertex and index copies, the tree's nodes (about two per triangle) and the edge table.
  return d.vertices.size() * sizeof(Vector3) + d.triangles.size() * sizeof(int32_t) +
         d.mesh->vertices.size() * sizeof(Vector3) + d.mesh->triangles.size() * sizeof(int32_t) + triangles * 2 * 16 +
         triangles * 32;
}

// The meshes built last, newest at the back, held past their colliders within a byte budget.
class KeptMeshes {
 public:
  // The very mesh given again (a scene built again from meshes its maker keeps): no need to
  // look at its triangles.
  std::shared_ptr<MeshShapeData> FindSame(const CollisionMesh& mesh, const Vector3& scale) {
    std::lock_guard<std::mutex> lock(mutex_);
    // An entry owns its mesh, so a matching address cannot belong to a newer mesh put where a
    // freed one was.
    for (auto it = kept_.rbegin(); it != kept_.rend(); ++it)
      if ((*it)->mesh.get() == &mesh && (*it)->scale == scale) return *it;
    return nullptr;
  }
  std::shared_ptr<MeshShapeData> Find(const CollisionMesh& mesh, uint64_t hash, const Vector3& scale) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      const MeshShapeData& d = **it;
      // The cheap tests come first. The vertex counts must match before std::equal runs, as it
      // takes the second range to be at least as long as the first.
      if (d.contentHash != hash || !(d.scale == scale) || d.mesh->vertices.size() != mesh.vertices.size() ||
          d.mesh->triangles != mesh.triangles ||
          !std::equal(d.mesh->vertices.begin(), d.mesh->vertices.end(), mesh.vertices.begin()))
        continue;
      // Copied before the erase, which destroys the entry and invalidates the iterator. Going to
      // the back puts the mesh last in line for eviction.
      auto found = *it;
      kept_.erase(it);
      kept_.push_back(found);
      return found;
    }
    return nullptr;
  }
  void Add(const std::shared_ptr<MeshShapeData>& d) {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.push_back(d);
    bytes_ += BytesOf(*d);
    // The newest entry stays even when it alone is over the budget: with 20 MiB kept, adding 40
    // MiB drops the 20 and stops at one entry. Dropping gives up only this reference, so data
    // still in use elsewhere lives on.
    while (bytes_ > MeshCache::kKeptBytes && kept_.size() > 1) {
      bytes_ -= BytesOf(*kept_.front());
      kept_.pop_front();
    }
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    kept_.clear();
    bytes_ = 0;
  }

 private:
  std::mutex mutex_;
  std::deque<std::shared_ptr<MeshShapeData>> kept_;
  size_t bytes_ = 0;
};

KeptMeshes& Kept() {
  static KeptMeshes kept;
  return kept;
}

}  // namespace

std::shared_ptr<MeshShapeData> MeshCache::Get(const std::shared_ptr<const CollisionMesh>& mesh, const Vector3& scale,
                                              std::string& problem) {
  if (!mesh) {
    problem = "no mesh set";
    return nullptr;
  }
  // A slot is of no use once either the mesh asked for or the built data is gone.
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(),
                              [](const Slot& s) { return s.data.expired() || s.mesh.expired(); }),
               slots_.end());
  for (const Slot& s : slots_)
    if (s.mesh.lock() == mesh && s.scale == scale)
      if (auto d = s.data.lock()) return d;

  // A kept mesh passed the Problem check when it was built, so it is not checked again.
  if (auto same = Kept().FindSame(*mesh, scale)) {
    slots_.push_back({mesh, scale, same});
    return same;
  }
  problem = mesh->Problem();
  if (!problem.empty()) return nullptr;

  const uint64_t hash = ContentHash(*mesh);
  if (auto kept = Kept().Find(*mesh, hash, scale)) {
    slots_.push_back({mesh, scale, kept});
    return kept;
  }
  auto data = std::make_shared<MeshShapeData>();
  // Without a scaled or rewound copy, Bullet's array points straight into this mesh, so the data
  // has to own it.
  data->mesh = mesh;
  data->scale = scale;
  data->contentHash = hash;
  const Vector3* vertices = mesh->vertices.data();
  const int32_t* triangles = mesh->triangles.data();
  if (!(scale == Vector3::one())) {
    data->vertices.reserve(mesh->vertices.size());
    for (const Vector3& v : mesh->vertices) data->vertices.push_back(Vector3::Scale(v, scale));
    // Taken once the copy is filled; the copy must not grow or move afterwards, since Bullet keeps
    // the pointer.
    vertices = data->vertices.data();
    // An odd number of negative factors mirrors: scale (-1, 1, 1) gives -1, and triangle (0, 1, 2)
    // becomes (0, 2, 1). Two negative factors amount to a half turn and need no rewinding.
    if (scale.x * scale.y * scale.z < 0) {
      // A mirrored mesh turns its faces inside out; rewind so the front stays in front.
      data->triangles = mesh->triangles;
      for (size_t i = 0; i + 2 < data->triangles.size(); i += 3) std::swap(data->triangles[i + 1], data->triangles[i + 2]);
      triangles = data->triangles.data();
    }
  }
  btIndexedMesh part;
  part.m_numTriangles = mesh->triangleCount();
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(triangles);
  part.m_triangleIndexStride = 3 * sizeof(int32_t);
  part.m_numVertices = static_cast<int>(mesh->vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(vertices);
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  data->array = std::make_unique<btTriangleIndexVertexArray>();
  data->array->addIndexedMesh(part, PHY_INTEGER);
  // Each shape made on the mesh would otherwise find its bounds with six passes over it.
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
  // Goes through the indices, so a vertex that no triangle uses does not widen the bounds.
  for (int i = 0; i < mesh->triangleCount() * 3; ++i) {
    const Vector3& v = vertices[triangles[i]];
    lo.setMin(btVector3(v.x, v.y, v.z));
    hi.setMax(btVector3(v.x, v.y, v.z));
  }
  data->array->setPremadeAabb(lo, hi);
  slots_.push_back({mesh, scale, data});
  Kept().Add(data);
  return data;
}

// Data that colliders still hold survives this, and Get still finds it through its slots.
void MeshCache::ForgetKept() { Kept().Clear(); }

void MeshCache::EnsureEdges(MeshShapeData& data) {
  if (data.edgesBuilt) return;
  data.edgesBuilt = true;
  const CollisionMesh& mesh = *data.mesh;
  // Empty copies mean the mesh's own arrays are in use, the same choice Get made for Bullet's
  // array.
  const Vector3* vertices = data.vertices.empty() ? mesh.vertices.data() : data.vertices.data();
  const int32_t* triangles = data.triangles.empty() ? mesh.triangles.data() : data.triangles.data();
  // Fills the table in place: shapes made earlier already point at it and see the result.
  BuildEdgeTable(*data.array, vertices, static_cast<int>(mesh.vertices.size()), triangles, mesh.triangleCount(),
                 *data.edges);
}

namespace {

// A mesh shape that gets its tree when a contact or an overlap test first asks for triangles.
class TreeOnDemandShape final : public btBvhTriangleMeshShape {
 public:
  // The last argument tells Bullet not to build a tree, so the shape starts with none.
  explicit TreeOnDemandShape(MeshShapeData& data) : btBvhTriangleMeshShape(data.array.get(), true, false), data_(data) {}
  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    // Must come before Bullet's walk, which needs a tree. The cast is there because this method is
    // const while handing over the tree changes the shape.
    MeshCache::EnsureTree(data_, *const_cast<TreeOnDemandShape*>(this));
    btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
  }

 private:
  MeshShapeData& data_;  // kept alive by the collider entry holding both
};

}  // namespace

// The shape only borrows the array, tree and edge table, so `data` must outlive it.
std::unique_ptr<btBvhTriangleMeshShape> MeshCache::MakeShape(MeshShapeData& data) {
  auto shape = std::make_unique<TreeOnDemandShape>(data);
  if (data.tree) shape->setOptimizedBvh(data.tree->getOptimizedBvh());
  shape->setTriangleInfoMap(data.edges.get());
  return shape;
}

void MeshCache::EnsureTree(MeshShapeData& data, btBvhTriangleMeshShape& shape) {
  if (shape.getOptimizedBvh()) return;
  // The shape made here exists to own the tree. The first collider touched pays for the build;
  // later ones only take the pointer.
  if (!data.tree) data.tree = std::make_unique<btBvhTriangleMeshShape>(data.array.get(), true, true);
  shape.setOptimizedBvh(data.tree->getOptimizedBvh());
}

}  // namespace engine::physics_internal
