#pragma once
// Turns what a collider asks for into a Bullet shape with its object's scale baked in.
#include <btBulletCollisionCommon.h>

#include <memory>
#include <string>

#include "platform/physics/collider.h"
#include "platform/physics/internal/mesh_cache.h"

namespace engine::physics_internal {

struct BuiltShape {
  std::unique_ptr<btCollisionShape> shape;   // null when the geometry is unusable
  std::shared_ptr<MeshShapeData> mesh;
  Vector3 offset;       // the shape's centre in the object's rotated frame, scaled
  float volume = 0;     // for the automatic centre of mass
  std::string problem;
};

BuiltShape BuildShape(const ShapeDesc& desc, const Vector3& lossyScale, const std::shared_ptr<const CollisionMesh>& mesh,
                      MeshCache& meshes);

}  // namespace engine::physics_internal
