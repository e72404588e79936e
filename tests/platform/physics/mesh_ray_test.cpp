// Rays into a mesh from the leaves its mesh keeps near recent rays, against Bullet's own walk
// of the mesh's tree: the same triangles in the same order, and the same hits to the bit.
#include <gtest/gtest.h>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "bumpy_ground.h"
#include "platform/physics/internal/mesh_ray.h"

namespace physics_test {
namespace {

using engine::physics_internal::RayAgainstMesh;
using engine::physics_internal::WalkRayLeaves;

// Bullet's == also compares the unused fourth float, which a hit point leaves unset.
bool SameXyz(const btVector3& a, const btVector3& b) { return a.x() == b.x() && a.y() == b.y() && a.z() == b.z(); }

// Every triangle handed on, with its corners as they came.
struct TriangleLog final : btTriangleCallback {
  struct Entry {
    int part, index;
    btVector3 corners[3];
    bool operator==(const Entry& o) const {
      return part == o.part && index == o.index && SameXyz(corners[0], o.corners[0]) && SameXyz(corners[1], o.corners[1]) &&
             SameXyz(corners[2], o.corners[2]);
    }
  };
  std::vector<Entry> entries;
  void processTriangle(btVector3* v, int part, int index) override { entries.push_back({part, index, {v[0], v[1], v[2]}}); }
};

struct Ray {
  btVector3 from, to;
};

// Rays of the kinds a race casts and a few it does not: short ones straight down under
// wheels gliding over the ground, slanted and level ones (zero direction parts), long ones
// across the whole mesh, ones starting outside it and ones ending short of it.
std::vector<Ray> RaysOver(int count, unsigned seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<float> unit(-1, 1);
  std::vector<Ray> rays;
  for (int i = 0; i < count; ++i) {
    const float s = 0.01f * static_cast<float>(i);
    const btVector3 wheel(9 * std::sin(s), 0.9f, 9 * std::cos(0.8f * s));
    switch (i % 6) {
      case 0: rays.push_back({wheel, wheel - btVector3(0, 1.6f, 0)}); break;
      case 1: rays.push_back({wheel, wheel + btVector3(0.3f * unit(random), -1.5f, 0.3f * unit(random))}); break;
      case 2: rays.push_back({wheel, wheel + btVector3(3 * unit(random), 0, 0)}); break;
      case 3: rays.push_back({btVector3(-14, 2, 12 * unit(random)), btVector3(14, -1, 12 * unit(random))}); break;
      case 4: rays.push_back({wheel + btVector3(0, 5, 0), wheel + btVector3(0, 2, 0)}); break;
      default: rays.push_back({btVector3(12 * unit(random), -3, 25), btVector3(12 * unit(random), 3, -25)}); break;
    }
  }
  return rays;
}

TEST(MeshRay, KeptLeavesHandOnWhatBulletsWalkDoes) {
  int handed = 0;
  for (int round = 0; round < 2; ++round) {
    BumpyGround ground(0.7f * static_cast<float>(round));
    for (const Ray& r : RaysOver(3000, 7 + round)) {
      TriangleLog bullet, kept;
      ground.shape->performRaycast(&bullet, r.from, r.to);
      ASSERT_TRUE(WalkRayLeaves(*ground.shape, *ground.leaves, r.from, r.to, kept));
      ASSERT_EQ(kept.entries.size(), bullet.entries.size()) << "round " << round;
      for (size_t k = 0; k < kept.entries.size(); ++k) ASSERT_TRUE(kept.entries[k] == bullet.entries[k]);
      handed += static_cast<int>(kept.entries.size());
    }
  }
  EXPECT_GT(handed, 3000) << "the rays should meet the ground";
}

// A placed mesh object, front faces only and both faces: the nearest hit's fraction, normal
// and triangle are Bullet's own, and a ray that misses reports nothing.
TEST(MeshRay, HitsOnAPlacedMeshAreBulletsOwn) {
  BumpyGround ground(0.3f);
  btCollisionObject object;
  object.setCollisionShape(ground.shape.get());
  object.setWorldTransform(btTransform(btQuaternion(btVector3(0.2f, 1, 0.1f).normalized(), 0.6f), btVector3(3, -2, 5)));
  int hits = 0, misses = 0;
  for (unsigned flags : {0u, unsigned(btTriangleRaycastCallback::kF_FilterBackfaces)}) {
    for (const Ray& local : RaysOver(1200, 11)) {
      const Ray r{object.getWorldTransform() * local.from, object.getWorldTransform() * local.to};
      btCollisionWorld::ClosestRayResultCallback bullet(r.from, r.to), kept(r.from, r.to);
      bullet.m_flags = kept.m_flags = flags;
      btTransform from = btTransform::getIdentity(), to = btTransform::getIdentity();
      from.setOrigin(r.from);
      to.setOrigin(r.to);
      btCollisionWorld::rayTestSingle(from, to, &object, ground.shape.get(), object.getWorldTransform(), bullet);
      ASSERT_TRUE(RayAgainstMesh(object, *ground.shape, *ground.leaves, r.from, r.to, kept));
      ASSERT_EQ(kept.hasHit(), bullet.hasHit());
      if (!bullet.hasHit()) {
        ++misses;
        continue;
      }
      ++hits;
      EXPECT_EQ(kept.m_closestHitFraction, bullet.m_closestHitFraction);
      EXPECT_TRUE(SameXyz(kept.m_hitNormalWorld, bullet.m_hitNormalWorld));
      EXPECT_TRUE(SameXyz(kept.m_hitPointWorld, bullet.m_hitPointWorld));
      EXPECT_EQ(kept.m_collisionObject, &object);
    }
  }
  EXPECT_GT(hits, 500);
  EXPECT_GT(misses, 100);
}

}  // namespace
}  // namespace physics_test
