/*
 * Builds a Bullet shape from a collider's description and its object's world scale, which is
 * multiplied into the dimensions because Bullet placements carry no scale. Input that is not
 * finite, or a capsule axis out of range, comes back with a problem text and no shape. Boxes,
 * spheres and capsules also report a volume; a mesh goes through the mesh cache and leaves it at
 * 0.
 */
#include "platform/physics/internal/shape_factory.h"

#include <algorithm>
#include <cmath>

#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/mesh_collider.h"

namespace engine::physics_internal {

namespace {

// Thinner than this and the contact solver loses track of a box face.
constexpr float kMinHalfExtent = 0.005f;
constexpr float kMinRadius = 0.001f;
constexpr float kDefaultMargin = 0.04f;

Vector3 Abs(const Vector3& v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }

float MaxOf(float a, float b, float c) { return std::max(a, std::max(b, c)); }

}  // namespace

BuiltShape BuildShape(const ShapeDesc& desc, const Vector3& lossyScale, const std::shared_ptr<const CollisionMesh>& mesh,
                      MeshCache& meshes) {
  BuiltShape out;
  const Vector3 s = Abs(lossyScale);
  if (!Finite(lossyScale) || !Finite(desc.center) || !Finite(desc.size) || !std::isfinite(desc.radius) ||
      !std::isfinite(desc.height)) {
    out.problem = "its size, centre or scale is not a finite number";
    return out;
  }
  // The centre takes the signed scale while sizes take its absolute value: centre x 1 under scale
  // -2 lands at -2, yet the extents stay positive.
  out.offset = Vector3::Scale(desc.center, lossyScale);
  switch (desc.kind) {
    case ShapeDesc::Kind::Box: {
      Vector3 h = Vector3::Scale(Abs(desc.size), s) * 0.5f;
      h = {std::max(h.x, kMinHalfExtent), std::max(h.y, kMinHalfExtent), std::max(h.z, kMinHalfExtent)};
      auto box = std::make_unique<btBoxShape>(ToBt(h));
      // The margin lies inside a box; keep it well inside thin ones.
      box->setMargin(std::min(kDefaultMargin, 0.25f * std::min(h.x, std::min(h.y, h.z))));
      out.volume = 8 * h.x * h.y * h.z;
      out.shape = std::move(box);
      break;
    }
    case ShapeDesc::Kind::Sphere: {
      // The largest axis scale keeps the shape a true sphere: radius 0.5 under scale (1, 2, 3)
      // becomes 1.5.
      float r = std::max(kMinRadius, std::fabs(desc.radius) * MaxOf(s.x, s.y, s.z));
      out.volume = 4.0f / 3.0f * kPi * r * r * r;
      out.shape = std::make_unique<btSphereShape>(r);
      break;
    }
    case ShapeDesc::Kind::Capsule: {
      int axis = desc.direction;
      if (axis < 0 || axis > 2) {
        out.problem = std::string("its direction ") + std::to_string(axis) + " is not 0 (x), 1 (y) or 2 (z)";
        return out;
      }
      float along = axis == 0 ? s.x : (axis == 1 ? s.y : s.z);
      float across = axis == 0 ? std::max(s.y, s.z) : (axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y));
      float r = std::max(kMinRadius, std::fabs(desc.radius) * across);
      float total = std::fabs(desc.height) * along;
      // Bullet's capsule height leaves out the round caps. Height 2 with radius 0.5 leaves a
      // cylinder of 1; height 0.5 would give -0.5, so it is held at 0.
      float cylinder = std::max(0.0f, total - 2 * r);
      out.volume = kPi * r * r * cylinder + 4.0f / 3.0f * kPi * r * r * r;
      if (axis == 0) out.shape = std::make_unique<btCapsuleShapeX>(r, cylinder);
      else if (axis == 1) out.shape = std::make_unique<btCapsuleShape>(r, cylinder);
      else out.shape = std::make_unique<btCapsuleShapeZ>(r, cylinder);
      break;
    }
    case ShapeDesc::Kind::Mesh: {
      // The signed scale goes to the cache whole, and a mesh uses no centre.
      out.offset = Vector3::zero();
      out.mesh = meshes.Get(mesh, lossyScale, out.problem);
      if (!out.mesh) return out;
      out.shape = MeshCache::MakeShape(*out.mesh);
      break;
    }
  }
  return out;
}

}  // namespace engine::physics_internal
