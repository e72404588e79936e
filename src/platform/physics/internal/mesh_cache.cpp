#include "platform/physics/internal/mesh_cache.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>

#include <algorithm>

#include "platform/physics/mesh_collider.h"

namespace engine::physics_internal {

std::shared_ptr<MeshShapeData> MeshCache::Get(const std::shared_ptr<const CollisionMesh>& mesh, const Vector3& scale,
                                              std::string& problem) {
  if (!mesh) {
    problem = "no mesh set";
    return nullptr;
  }
  slots_.erase(std::remove_if(slots_.begin(), slots_.end(), [](const Slot& s) { return s.data.expired(); }), slots_.end());
  for (const Slot& s : slots_)
    if (s.mesh == mesh.get() && s.scale == scale)
      if (auto d = s.data.lock()) return d;

  problem = mesh->Problem();
  if (!problem.empty()) return nullptr;

  auto data = std::make_shared<MeshShapeData>();
  data->mesh = mesh;
  const Vector3* vertices = mesh->vertices.data();
  const int32_t* triangles = mesh->triangles.data();
  if (!(scale == Vector3::one())) {
    data->vertices.reserve(mesh->vertices.size());
    for (const Vector3& v : mesh->vertices) data->vertices.push_back(Vector3::Scale(v, scale));
    vertices = data->vertices.data();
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
  data->tree = std::make_unique<btBvhTriangleMeshShape>(data->array.get(), true, true);
  data->edges = std::make_unique<btTriangleInfoMap>();
  btGenerateInternalEdgeInfo(data->tree.get(), data->edges.get());
  slots_.push_back({mesh.get(), scale, data});
  return data;
}

std::unique_ptr<btBvhTriangleMeshShape> MeshCache::MakeShape(MeshShapeData& data) {
  auto shape = std::make_unique<btBvhTriangleMeshShape>(data.array.get(), true, false);
  shape->setOptimizedBvh(data.tree->getOptimizedBvh());
  shape->setTriangleInfoMap(data.edges.get());
  return shape;
}

}  // namespace engine::physics_internal
