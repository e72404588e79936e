/*
 * Describes box, sphere and capsule colliders in two ways: StaticClass lists their fields by name,
 * and shapeDesc copies the current field values into a ShapeDesc whose kind says which shape they
 * belong to.
 */
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/sphere_collider.h"

namespace engine {

const ClassInfo& BoxCollider::StaticClass() {
  // Built once, on the first call, and C++ makes that initialisation thread-safe; later calls
  // return the same object.
  static const ClassInfo info = ClassInfo::Of<BoxCollider>("BoxCollider", &Collider::BaseClass())
                                    .Field("center", &BoxCollider::center)
                                    .Field("size", &BoxCollider::size);
  return info;
}

ShapeDesc BoxCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Box;
  d.center = center;
  // The raw field value: the object's scale is not applied here.
  d.size = size;
  return d;
}

const ClassInfo& SphereCollider::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<SphereCollider>("SphereCollider", &Collider::BaseClass())
                                    .Field("center", &SphereCollider::center)
                                    .Field("radius", &SphereCollider::radius);
  return info;
}

ShapeDesc SphereCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Sphere;
  d.center = center;
  // Size, height and direction are not set for a sphere and keep ShapeDesc's defaults.
  d.radius = radius;
  return d;
}

const ClassInfo& CapsuleCollider::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<CapsuleCollider>("CapsuleCollider", &Collider::BaseClass())
                                    .Field("center", &CapsuleCollider::center)
                                    .Field("radius", &CapsuleCollider::radius)
                                    .Field("height", &CapsuleCollider::height)
                                    .Field("direction", &CapsuleCollider::direction);
  return info;
}

// The result is a snapshot: a later change to the collider's fields does not reach a ShapeDesc
// already returned.
ShapeDesc CapsuleCollider::shapeDesc() const {
  ShapeDesc d;
  d.kind = ShapeDesc::Kind::Capsule;
  d.center = center;
  d.radius = radius;
  d.height = height;
  d.direction = direction;
  return d;
}

}  // namespace engine
