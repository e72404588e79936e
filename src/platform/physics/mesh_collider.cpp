/*
 * Checks whether triangle mesh data can be used and describes a mesh collider's shape to the
 * physics code. Problem returns at the first fault it meets, or an empty string when there is
 * none.
 */
#include "platform/physics/mesh_collider.h"

#include <cmath>

namespace engine {

std::string CollisionMesh::Problem() const {
  if (triangles.empty()) return "the mesh has no triangles";
  // Seven indices, for example, leave a remainder of 1 and are refused, so in an accepted mesh the
  // truncating division in triangleCount drops nothing.
  if (triangles.size() % 3 != 0)
    return std::string("the mesh has ") + std::to_string(triangles.size()) + " triangle indices, not a multiple of 3";
  for (size_t i = 0; i < vertices.size(); ++i) {
    const Vector3& v = vertices[i];
    if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z))
      return std::string("vertex ") + std::to_string(i) + " is not a finite point";
  }
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return std::string("triangle index ") + std::to_string(i) + " is " + std::to_string(triangles[i]) + ", outside the " +
             std::to_string(vertices.size()) + " vertices";
  return {};
}

const ClassInfo& MeshCollider::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<MeshCollider>("MeshCollider", &Collider::BaseClass())
          .Property("triangles", [](const MeshCollider& m) { return std::to_string(m.mesh_ ? m.mesh_->triangleCount() : 0); });
  return info;
}

ShapeDesc MeshCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Mesh;
  // A borrowed pointer: mesh_ keeps its share of the ownership, and the pointer is null until
  // SetMesh is given a mesh.
  d.mesh = mesh_.get();
  return d;
}

}  // namespace engine
