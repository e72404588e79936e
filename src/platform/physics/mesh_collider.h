#pragma once
// A triangle mesh collider for road surfaces and other fixed scenery. It may sit on a static
// object or on a kinematic body; a moving (non-kinematic) body cannot carry one.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/physics/collider.h"

namespace engine {

// Vertices in the object's local space; three indices per triangle. A triangle's front face
// is the side from which its corners run clockwise; ray casts see front faces only.
struct CollisionMesh {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;

  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  // Empty when the mesh can be used, else what is wrong with it.
  std::string Problem() const;
};

class MeshCollider final : public Collider {
  ENGINE_COMPONENT(MeshCollider)
 public:
  void SetMesh(std::shared_ptr<const CollisionMesh> mesh) {
    mesh_ = std::move(mesh);
    NotedWrites::Note();
  }
  const std::shared_ptr<const CollisionMesh>& sharedMesh() const { return mesh_; }

  ShapeDesc shapeDesc() const override;
  std::shared_ptr<const CollisionMesh> meshData() const override { return mesh_; }

 private:
  std::shared_ptr<const CollisionMesh> mesh_;
};

}  // namespace engine
