#pragma once
// What the simulation keeps per collider and per body. A Bullet collision object's user
// pointer is the Record it stands for; a shape's user pointer is its ColliderEntry.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/internal/fixed_leaf_cache.h"
#include "platform/physics/internal/kept_bounds.h"
#include "platform/physics/internal/mesh_cache.h"
#include "platform/physics/internal/pose.h"

namespace engine {
class Rigidbody;
}

namespace engine::physics_internal {

class Simulation;
struct BodyEntry;

struct Record {
  enum class Kind { Body, Collider };
  explicit Record(Kind k) : kind(k) {}
  Kind kind;
  // The object was placed anew and its bounds in the broadphase are out of date (for kinematic
  // objects, which Bullet would otherwise refresh on every pass whether they moved or not).
  bool boundsStale = false;
  KeptBounds keptBounds;  // what the step's refresh last gave the object's bounds from
};

// How a collider takes part.
enum class Role {
  None,      // not simulated: no usable geometry
  Static,    // its own fixed collision object
  Child,     // a child shape of its body's compound
  Follower,  // its own object carried along by its body (triggers, meshes on kinematic bodies)
};

struct ColliderEntry : Record {
  ColliderEntry(Simulation& w, Collider& c)
      : Record(Kind::Collider), collider(&c), transform(&c.transform()), world(&w), id(c.physicsId()) {}

  // What every step's sync reads first, together.
  Collider* collider;
  const Transform* transform;  // the collider's, kept here so an unchanged one is one read away
  BodyEntry* owner = nullptr;
  uint64_t syncedStamp = 0;  // Transform::latestChangeStamp() when its placement was last checked
  Role role = Role::None;
  bool needsResolve = true;
  bool needsRebuild = true;
  bool objectInWorld = false;
  // What the shape was built from.
  bool trigger = false;
  int layer = 0;
  float friction = 0.6f;
  float bounciness = 0;
  ShapeDesc desc;

  Simulation* world;
  uint64_t id;
  size_t index = 0;  // position in the simulation's list
  bool removed = false;
  bool reportedBadShape = false;
  bool reportedBadPose = false;
  bool badPlacement = false;  // left out for a non-finite transform: tried again once it is fixed
  Vector3 scale = Vector3::one();  // lossy scale baked into the shape

  Vector3 offset;        // the shape's centre from the object's origin, rotated frame, scaled
  float volume = 0;
  std::vector<const Transform*> ancestors;  // chain at the last resolve: detects re-parenting
  Pose lastPose;          // Static: world pose; Child/Follower: pose relative to the body's object
  btTransform shapeFrame; // Child/Follower: shape frame relative to the body's object
  std::unique_ptr<btCollisionShape> shape;
  std::shared_ptr<MeshShapeData> meshData;  // keeps a mesh shape's triangles alive
  std::unique_ptr<btCollisionObject> object;  // Static and Follower
  // A static trigger lives in the simulation's own tree of them rather than in Bullet's world
  // (objectInWorld then means it is in that tree): most of a track's colliders are such
  // markers, and Bullet's every step would otherwise walk over them all.
  bool indexed = false;
  btDbvtNode* leaf = nullptr;
  int childIndex = -1;
};

struct BodyEntry : Record {
  BodyEntry(Simulation& w, Rigidbody& r) : Record(Kind::Body), world(&w), rb(&r) {}

  Simulation* world;
  Rigidbody* rb;
  size_t index = 0;
  bool removed = false;
  bool dirty = true;
  bool inWorld = false;
  bool reportedMass = false;
  bool reportedBadPose = false;

  std::unique_ptr<btRigidBody> body;
  std::unique_ptr<btCompoundShape> compound;
  std::vector<ColliderEntry*> children;   // index = compound child index
  std::vector<ColliderEntry*> followers;

  // Applied state, compared with the component's fields each step.
  bool kinematic = false;
  float mass = 1;
  Vector3 com;                 // object frame, world units
  int comVersion = 0;
  Pose lastPose;               // world pose of the object when last synced
  uint64_t syncedStamp = 0;    // Transform::latestChangeStamp() when its pose was last compared
  bool written = false;        // scratch for WriteBack
  btTransform lastWritten;     // Bullet transform last written to the object
  int depth = 0;
  Vector3 stepVelocity;        // linear velocity as the step began, for collision reports
  FixedLeafCache staticTriggersNear;  // the static triggers near where the body has been
};

inline ColliderEntry* AsCollider(const btCollisionObject* o) {
  auto* r = static_cast<Record*>(o->getUserPointer());
  return r && r->kind == Record::Kind::Collider ? static_cast<ColliderEntry*>(r) : nullptr;
}
inline BodyEntry* AsBody(const btCollisionObject* o) {
  auto* r = static_cast<Record*>(o->getUserPointer());
  return r && r->kind == Record::Kind::Body ? static_cast<BodyEntry*>(r) : nullptr;
}
// The collider a contact or ray hit on `o` belongs to; `childIndex` picks a compound child.
inline ColliderEntry* ColliderOf(const btCollisionObject* o, int childIndex) {
  if (ColliderEntry* c = AsCollider(o)) return c;
  if (BodyEntry* b = AsBody(o)) {
    if (childIndex >= 0 && childIndex < static_cast<int>(b->children.size())) return b->children[static_cast<size_t>(childIndex)];
    if (b->children.size() == 1) return b->children[0];
  }
  return nullptr;
}
// The body an object's colliders belong to (null for static colliders).
inline BodyEntry* BodyOf(const btCollisionObject* o) {
  if (BodyEntry* b = AsBody(o)) return b;
  if (ColliderEntry* c = AsCollider(o)) return c->owner;
  return nullptr;
}

// The shared data of a collider's mesh shape, when the shape is one of the simulation's and
// walks the shared tree (the one whose leaf caches speak of it).
inline MeshShapeData* SharedMeshOf(const btCollisionShape& shape) {
  if (shape.getShapeType() != TRIANGLE_MESH_SHAPE_PROXYTYPE) return nullptr;
  const auto* e = static_cast<const ColliderEntry*>(shape.getUserPointer());
  if (!e || !e->meshData || !e->meshData->tree) return nullptr;
  auto& mesh = const_cast<btBvhTriangleMeshShape&>(static_cast<const btBvhTriangleMeshShape&>(shape));
  if (mesh.getOptimizedBvh() != e->meshData->tree->getOptimizedBvh()) return nullptr;
  return e->meshData.get();
}

}  // namespace engine::physics_internal
