#include "platform/physics/internal/trigger_overlap.h"

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>

#include <optional>

#include "platform/physics/internal/collision_filter.h"
#include "platform/physics/internal/entries.h"
#include "platform/physics/internal/mesh_cache.h"
#include "platform/physics/internal/mesh_leaf_cache.h"
#include "platform/physics/internal/overlap_tests.h"

namespace engine::physics_internal {

namespace {

bool IsBox(const btCollisionShape& s) { return s.getShapeType() == BOX_SHAPE_PROXYTYPE; }

// GJK on the shapes' cores: they overlap when the cores are inside each other or closer than
// the margins that round them.
bool ConvexOverlap(const btConvexShape& a, const btTransform& at, const btConvexShape& b, const btTransform& bt) {
  if (IsBox(a) && IsBox(b))
    return BoxesOverlap(static_cast<const btBoxShape&>(a).getHalfExtentsWithMargin(), at,
                        static_cast<const btBoxShape&>(b).getHalfExtentsWithMargin(), bt);
  btGjkEpaSolver2::sResults results;
  const btVector3 guess = bt.getOrigin() - at.getOrigin();
  if (!btGjkEpaSolver2::Distance(&a, at, &b, bt, guess, results))
    return results.status == btGjkEpaSolver2::sResults::Penetrating;
  return results.distance <= a.getMargin() + b.getMargin();
}

// Looks at each triangle of a mesh in the convex shape's bounds until one overlaps it.
class TriangleProbe final : public btTriangleCallback {
 public:
  TriangleProbe(const btConvexShape& convex, const btTransform& inMesh)
      : convex_(convex), inMesh_(inMesh), box_(IsBox(convex)) {
    if (box_) {
      half_ = static_cast<const btBoxShape&>(convex).getHalfExtentsWithMargin();
      meshToBox_ = inMesh.inverse();
    }
  }

  void processTriangle(btVector3* v, int, int) override {
    if (found_) return;
    if (box_) {
      found_ = BoxTriangleOverlap(half_, meshToBox_ * v[0], meshToBox_ * v[1], meshToBox_ * v[2]);
      return;
    }
    btTriangleShape triangle(v[0], v[1], v[2]);
    triangle.setMargin(0);
    found_ = ConvexOverlap(convex_, inMesh_, triangle, btTransform::getIdentity());
  }

  bool found() const { return found_; }

 private:
  const btConvexShape& convex_;
  btTransform inMesh_;  // the convex shape's placement in the mesh's frame
  bool box_;
  btVector3 half_;
  btTransform meshToBox_;
  bool found_ = false;
};

// The leaf cache of a collider's mesh, when the shape is one of the simulation's on it.
MeshLeafCache* LeafCacheOf(const btConcaveShape& mesh) {
  MeshShapeData* data = SharedMeshOf(mesh);
  return data ? &data->leafCache : nullptr;
}

bool IsIdentity(const btTransform& t) {
  const btMatrix3x3& m = t.getBasis();
  return t.getOrigin().isZero() && m[0] == btVector3(1, 0, 0) && m[1] == btVector3(0, 1, 0) && m[2] == btVector3(0, 0, 1);
}

bool ConvexMeshOverlapWalked(const btConvexShape& convex, const btTransform& ct, const btConcaveShape& mesh,
                             const btTransform& mt, MeshLeafCache* cache) {
  // A track's road and ground meshes are built in place, in the world's frame: the change of
  // frame would only multiply by ones and add zeros.
  const btTransform inMesh = IsIdentity(mt) ? ct : mt.inverseTimes(ct);
  btVector3 lo, hi;
  convex.getAabb(inMesh, lo, hi);
  // Made at the first triangle to test: most queries over a road find none.
  std::optional<TriangleProbe> probe;
  if (cache) {
    const auto& bvhMesh = static_cast<const btBvhTriangleMeshShape&>(mesh);
    if (const btOptimizedBvh* bvh = const_cast<btBvhTriangleMeshShape&>(bvhMesh).getOptimizedBvh()) {
      std::optional<LeafTriangleReader> triangles;
      bool walked = false;
      btVector3 corner[3];
      // One overlapping triangle settles it: the walk stops there.
      const bool found = cache->AnyLeafIn(*bvh, lo, hi, walked, [&](const btQuantizedBvhNode& leaf) {
        if (!triangles) triangles.emplace(*bvhMesh.getMeshInterface());
        triangles->Read(leaf, corner);
        if (!probe) probe.emplace(convex, inMesh);
        probe->processTriangle(corner, leaf.getPartId(), leaf.getTriangleIndex());
        return probe->found();
      }, &convex);
      if (walked) return found;
    }
  }
  probe.emplace(convex, inMesh);
  mesh.processAllTriangles(&*probe, lo, hi);
  return probe->found();
}

bool ConvexMeshOverlap(const btConvexShape& convex, const btTransform& ct, const btConcaveShape& mesh, const btTransform& mt) {
  return ConvexMeshOverlapWalked(convex, ct, mesh, mt, LeafCacheOf(mesh));
}

template <typename F>
void ForEachPart(const btCollisionObject& o, F f) {
  const btCollisionShape* shape = o.getCollisionShape();
  const btTransform& t = o.getWorldTransform();
  if (!shape->isCompound()) {
    f(*shape, t, -1);
    return;
  }
  const auto* compound = static_cast<const btCompoundShape*>(shape);
  for (int i = 0; i < compound->getNumChildShapes(); ++i)
    f(*compound->getChildShape(i), t * compound->getChildTransform(i), i);
}

bool BoundsApart(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b, const btTransform& bt) {
  btVector3 aLo, aHi, bLo, bHi;
  a.getAabb(at, aLo, aHi);
  b.getAabb(bt, bLo, bHi);
  return !TestAabbAgainstAabb2(aLo, aHi, bLo, bHi);
}

}  // namespace

bool ConvexMeshOverlap(const btConvexShape& convex, const btTransform& ct, const btBvhTriangleMeshShape& mesh,
                       const btTransform& mt, MeshLeafCache& cache) {
  return ConvexMeshOverlapWalked(convex, ct, mesh, mt, &cache);
}

bool ShapesOverlap(const btCollisionShape& a, const btTransform& at, const btCollisionShape& b, const btTransform& bt) {
  if (a.isConvex() && b.isConvex())
    return ConvexOverlap(static_cast<const btConvexShape&>(a), at, static_cast<const btConvexShape&>(b), bt);
  if (a.isConvex() && b.isConcave())
    return ConvexMeshOverlap(static_cast<const btConvexShape&>(a), at, static_cast<const btConcaveShape&>(b), bt);
  if (a.isConcave() && b.isConvex())
    return ConvexMeshOverlap(static_cast<const btConvexShape&>(b), bt, static_cast<const btConcaveShape&>(a), at);
  return false;  // two meshes have no inside to share
}

void FindOverlaps(const btCollisionObject& a, const btCollisionObject& b, std::vector<PartOverlap>& out) {
  const bool compound = a.getCollisionShape()->isCompound() || b.getCollisionShape()->isCompound();
  ForEachPart(a, [&](const btCollisionShape& sa, const btTransform& ta, int ia) {
    ForEachPart(b, [&](const btCollisionShape& sb, const btTransform& tb, int ib) {
      if (compound) {
        if (!CollisionFilter::ChildShapesMayTouch(&sa, &sb)) return;
        if (BoundsApart(sa, ta, sb, tb)) return;
      }
      if (ShapesOverlap(sa, ta, sb, tb)) out.push_back({ia, ib});
    });
  });
}

}  // namespace engine::physics_internal
