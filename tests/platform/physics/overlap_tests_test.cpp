// The trigger overlap tests over many random placements, against a plain projection of every
// corner onto every candidate axis (separating-axis theory makes that exact for boxes and
// triangles), and against Bullet's GJK for the other shape kinds.
#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleShape.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/internal/mesh_leaf_cache.h"
#include "platform/physics/internal/overlap_tests.h"
#include "platform/physics/internal/trigger_overlap.h"
#include "bumpy_ground.h"

namespace physics_test {
namespace {

using engine::physics_internal::BoxesOverlap;
using engine::physics_internal::BoxTriangleOverlap;
using engine::physics_internal::ConvexMeshOverlap;
using engine::physics_internal::MeshLeafCache;
using engine::physics_internal::ShapesOverlap;

// Whether some axis keeps the two point sets' projections apart.
bool SeparatedAlong(const std::vector<btVector3>& a, const std::vector<btVector3>& b, const btVector3& axis) {
  if (axis.length2() < 1e-10f) return false;
  auto range = [&](const std::vector<btVector3>& points) {
    btScalar lo = SIMD_INFINITY, hi = -SIMD_INFINITY;
    for (const btVector3& p : points) {
      lo = std::min(lo, axis.dot(p));
      hi = std::max(hi, axis.dot(p));
    }
    return std::pair{lo, hi};
  };
  auto [aLo, aHi] = range(a);
  auto [bLo, bHi] = range(b);
  return aHi < bLo || bHi < aLo;
}

std::vector<btVector3> Corners(const btVector3& half, const btTransform& at) {
  std::vector<btVector3> corners;
  for (int k = 0; k < 8; ++k)
    corners.push_back(at * (half * btVector3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1)));
  return corners;
}

// Separated along a face normal of either solid or along a cross of an edge of each.
bool Separated(const std::vector<btVector3>& a, const std::vector<btVector3>& aEdges,
               const std::vector<btVector3>& b, const std::vector<btVector3>& bEdges, const std::vector<btVector3>& normals) {
  for (const btVector3& n : normals)
    if (SeparatedAlong(a, b, n)) return true;
  for (const btVector3& x : aEdges)
    for (const btVector3& y : bEdges)
      if (SeparatedAlong(a, b, x.cross(y))) return true;
  return false;
}

std::vector<btVector3> Axes(const btTransform& at) {
  return {at.getBasis().getColumn(0), at.getBasis().getColumn(1), at.getBasis().getColumn(2)};
}

class Placements {
 public:
  explicit Placements(unsigned seed) : rng_(seed) {}
  btScalar Uniform(btScalar lo, btScalar hi) { return std::uniform_real_distribution<btScalar>(lo, hi)(rng_); }
  btVector3 Point(btScalar range) { return btVector3(Uniform(-range, range), Uniform(-range, range), Uniform(-range, range)); }
  btVector3 HalfExtents() { return btVector3(Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f), Uniform(0.05f, 1.5f)); }
  btTransform Placement(btScalar range) {
    btQuaternion q(Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1), Uniform(-1, 1));
    if (q.length2() < 1e-4f) q = btQuaternion::getIdentity();
    return btTransform(q.normalized(), Point(range));
  }

 private:
  std::mt19937 rng_;
};

TEST(OverlapTests, BoxesAgreeWithProjectingTheirCorners) {
  Placements random(7);
  int overlapping = 0, apart = 0;
  for (int i = 0; i < 30000; ++i) {
    // A third of the cases have one box far larger, mostly holding the other whole or
    // nearly so, as a road's volume holds a bike.
    const bool large = i % 3 == 2;
    const btVector3 ha = random.HalfExtents(), hb = large ? random.HalfExtents() * 3 + btVector3(1, 1, 1) : random.HalfExtents();
    const btTransform a = random.Placement(2), b = random.Placement(large ? 3.5f : 2);
    std::vector<btVector3> normals = Axes(a);
    for (const btVector3& n : Axes(b)) normals.push_back(n);
    const bool expected = !Separated(Corners(ha, a), Axes(a), Corners(hb, b), Axes(b), normals);
    ASSERT_EQ(BoxesOverlap(ha, a, hb, b), expected) << "case " << i;
    (expected ? overlapping : apart)++;
  }
  // Both answers came up often enough for the comparison to mean something.
  EXPECT_GT(overlapping, 2000);
  EXPECT_GT(apart, 2000);
}

TEST(OverlapTests, BoxAndTriangleAgreeWithProjectingTheirCorners) {
  Placements random(11);
  int overlapping = 0, apart = 0;
  const btTransform origin = btTransform::getIdentity();
  for (int i = 0; i < 20000; ++i) {
    const btVector3 half = random.HalfExtents();
    const std::vector<btVector3> v = {random.Point(2.5f), random.Point(2.5f), random.Point(2.5f)};
    const btVector3 normal = (v[1] - v[0]).cross(v[2] - v[0]);
    if (normal.length2() < 1e-4f) continue;
    std::vector<btVector3> normals = Axes(origin);
    normals.push_back(normal);
    const bool expected = !Separated(Corners(half, origin), Axes(origin), v, {v[1] - v[0], v[2] - v[1], v[0] - v[2]}, normals);
    ASSERT_EQ(BoxTriangleOverlap(half, v[0], v[1], v[2]), expected) << "case " << i;
    (expected ? overlapping : apart)++;
  }
  EXPECT_GT(overlapping, 2000);
  EXPECT_GT(apart, 2000);
}

TEST(OverlapTests, SolidsThatOnlyTouchDoNotOverlap) {
  const btVector3 half(0.5f, 0.5f, 0.5f);
  const btTransform at = btTransform::getIdentity();
  auto beside = [](btScalar x) { return btTransform(btQuaternion::getIdentity(), btVector3(x, 0, 0)); };
  EXPECT_FALSE(BoxesOverlap(half, at, half, beside(1)));
  EXPECT_TRUE(BoxesOverlap(half, at, half, beside(0.999f)));
  // A triangle lying on the box's top face, and one just below it.
  EXPECT_FALSE(BoxTriangleOverlap(half, {-1, 0.5f, -1}, {1, 0.5f, -1}, {0, 0.5f, 1}));
  EXPECT_TRUE(BoxTriangleOverlap(half, {-1, 0.499f, -1}, {1, 0.499f, -1}, {0, 0.499f, 1}));
  // A zero-area triangle piercing the box still reaches inside it.
  EXPECT_TRUE(BoxTriangleOverlap(half, {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}));
}

// A triangle crossing the box's corner region with all its vertices outside every face's
// slab pair is only told apart by an edge-against-edge axis.
TEST(OverlapTests, EdgeAxesSeparateWhatTheFacesCannot) {
  const btVector3 half(0.5f, 0.5f, 0.5f);
  EXPECT_FALSE(BoxTriangleOverlap(half, {1.2f, 0, -1}, {0, 1.2f, -1}, {0.6f, 0.6f, 1}));
  EXPECT_TRUE(BoxTriangleOverlap(half, {0.9f, 0, -1}, {0, 0.9f, -1}, {0.45f, 0.45f, 1}));
  btTransform turned(btQuaternion(btVector3(0, 0, 1), SIMD_PI / 4) * btQuaternion(btVector3(1, 0, 0), SIMD_PI / 4),
                     btVector3(1.2f, 1.2f, 0));
  EXPECT_FALSE(BoxesOverlap(half, btTransform::getIdentity(), half, turned));
}

TEST(OverlapTests, ShapesOverlapAcrossShapeKinds) {
  btSphereShape ball(0.5f);
  btCapsuleShape capsule(0.25f, 1.0f);
  btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
  // A flat two-triangle floor from -5 to 5 at height 0.
  btTriangleMesh floorMesh;
  floorMesh.addTriangle({-5, 0, -5}, {5, 0, -5}, {5, 0, 5});
  floorMesh.addTriangle({-5, 0, -5}, {5, 0, 5}, {-5, 0, 5});
  btBvhTriangleMeshShape floor(&floorMesh, true);
  const btTransform origin = btTransform::getIdentity();
  auto at = [](btScalar x, btScalar y, btScalar z) { return btTransform(btQuaternion::getIdentity(), btVector3(x, y, z)); };
  struct Case {
    const char* what;
    const btCollisionShape& a;
    btTransform at;
    const btCollisionShape& b;
    btTransform bt;
    bool overlap;
  };
  const Case cases[] = {
      {"ball resting into the floor", ball, at(1, 0.45f, 1), floor, origin, true},
      {"ball above the floor", ball, at(1, 0.6f, 1), floor, origin, false},
      {"floor first, box through it", floor, origin, box, at(0, 0.2f, 0), true},
      {"box beside the floor's edge", box, at(6, 0, 0), floor, origin, false},
      {"capsule end in a box", capsule, at(0, 1.2f, 0), box, origin, true},
      {"capsule clear of a box", capsule, at(0, 1.3f, 0), box, origin, false},
      {"two balls apart", ball, at(0, 0, 0), ball, at(1.1f, 0, 0), false},
      {"two balls overlapping", ball, at(0, 0, 0), ball, at(0.9f, 0, 0), true},
      {"two meshes never", floor, origin, floor, origin, false},
  };
  for (const Case& c : cases) EXPECT_EQ(ShapesOverlap(c.a, c.at, c.b, c.bt), c.overlap) << c.what;
}

// Whether the shape overlaps any of the ground's triangles, each placed in the world and
// tested on its own.
bool OverlapsAnyTriangle(const btConvexShape& shape, const btTransform& at, const BumpyGround& ground,
                         const btTransform& placed = btTransform::getIdentity()) {
  for (const auto& corners : ground.triangles) {
    const std::array<btVector3, 3> t = {placed * corners[0], placed * corners[1], placed * corners[2]};
    if (shape.getShapeType() == BOX_SHAPE_PROXYTYPE) {
      const btVector3 half = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
      const btTransform toBox = at.inverse();
      if (BoxTriangleOverlap(half, toBox * t[0], toBox * t[1], toBox * t[2])) return true;
    } else {
      btTriangleShape triangle(t[0], t[1], t[2]);
      triangle.setMargin(0);
      if (ShapesOverlap(shape, at, triangle, btTransform::getIdentity())) return true;
    }
  }
  return false;
}

// Shapes gliding over a mesh of many triangles, in and out of it, two of them over one mesh
// and then over new meshes, the last one moved and turned out of the world's frame: the
// answer is always the one testing every triangle gives, with Bullet's walk of the mesh's
// tree and from the leaves kept near recent queries.
TEST(OverlapTests, ShapesGlidingOverAMeshAgreeWithTestingEveryTriangle) {
  btBoxShape box(btVector3(0.6f, 0.3f, 1.1f));
  btSphereShape ball(0.45f);
  const btConvexShape* riders[] = {&box, &ball};
  int overlapping = 0, apart = 0;
  std::unique_ptr<BumpyGround> ground;
  for (int round = 0; round < 3; ++round) {
    ground.reset();
    ground = std::make_unique<BumpyGround>(0.9f * static_cast<float>(round));
    const btTransform placed = round < 2 ? btTransform::getIdentity()
                                         : btTransform(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), 0.7f),
                                                       btVector3(3, -0.5f, -2));
    for (int step = 0; step < 1500; ++step) {
      const btScalar s = 0.02f * static_cast<btScalar>(step);
      for (int k = 0; k < 2; ++k) {
        const btTransform at = placed * btTransform(btQuaternion(btVector3(0, 1, 0), s + static_cast<btScalar>(k)) *
                                                        btQuaternion(btVector3(1, 0, 0), 0.3f * std::sin(3 * s)),
                                                    btVector3(8 * std::sin(s + k), 0.7f * std::sin(5 * s + k),
                                                              8 * std::cos(0.7f * s)));
        const bool expected = OverlapsAnyTriangle(*riders[k], at, *ground, placed);
        ASSERT_EQ(ShapesOverlap(*riders[k], at, *ground->shape, placed), expected)
            << "round " << round << " step " << step << " shape " << k;
        ASSERT_EQ(ShapesOverlap(*ground->shape, placed, *riders[k], at), expected);
        ASSERT_EQ(ConvexMeshOverlap(*riders[k], at, *ground->shape, placed, *ground->leaves), expected)
            << "from the kept leaves: round " << round << " step " << step << " shape " << k;
        (expected ? overlapping : apart)++;
      }
    }
  }
  EXPECT_GT(overlapping, 1000);
  EXPECT_GT(apart, 1000);
}

}  // namespace
}  // namespace physics_test
