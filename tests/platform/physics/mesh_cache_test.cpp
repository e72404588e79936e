// Built mesh trees are shared by content: a scene loaded again finds the trees it built
// before, even from mesh objects of its own, and a different mesh never gets them. A tree is
// built only once something reaches into the mesh.
#include "platform/physics/internal/mesh_cache.h"

#include <gtest/gtest.h>

#include "platform/physics/mesh_collider.h"

namespace physics_test {
namespace {

using engine::CollisionMesh;
using engine::Vector3;
using engine::physics_internal::MeshCache;

std::shared_ptr<const CollisionMesh> Floor(float height) {
  auto m = std::make_shared<CollisionMesh>();
  m->vertices = {{-5, height, -5}, {5, height, -5}, {5, height, 5}, {-5, height, 5}};
  m->triangles = {0, 1, 2, 0, 2, 3};
  return m;
}

TEST(MeshCacheTest, ASceneLoadedAgainReusesTheTreesItBuiltByContent) {
  MeshCache::ForgetKept();
  std::string problem;
  MeshCache first;
  auto built = first.Get(Floor(0), Vector3::one(), problem);
  ASSERT_TRUE(built) << problem;
  const auto* data = built.get();
  built.reset();  // the first scene is gone; its colliders with it

  MeshCache second;  // the next scene, with meshes of its own
  auto again = second.Get(Floor(0), Vector3::one(), problem);
  ASSERT_TRUE(again);
  EXPECT_EQ(again.get(), data);
  EXPECT_NE(second.Get(Floor(1), Vector3::one(), problem).get(), data);     // other triangles
  EXPECT_NE(second.Get(Floor(0), Vector3{2, 1, 1}, problem).get(), data);   // other scale

  MeshCache::ForgetKept();
  again.reset();
  MeshCache third;
  auto anew = third.Get(Floor(0), Vector3::one(), problem);
  ASSERT_TRUE(anew);
  EXPECT_NE(anew.get(), data);
}

// The tree is built when something first reaches into a shape on the mesh, once for all of
// them: a contact or an overlap through the shape itself, a ray cast by asking first.
TEST(MeshCacheTest, TheTreeIsBuiltWhenFirstNeededAndShared) {
  MeshCache::ForgetKept();
  std::string problem;
  MeshCache cache;
  auto data = cache.Get(Floor(0), Vector3::one(), problem);
  ASSERT_TRUE(data) << problem;
  auto touched = MeshCache::MakeShape(*data);
  EXPECT_EQ(data->tree, nullptr);
  EXPECT_EQ(touched->getOptimizedBvh(), nullptr);
  // Bounds come without the tree: the broadphase places the shape before anything touches it.
  btVector3 lo, hi;
  touched->getAabb(btTransform::getIdentity(), lo, hi);
  EXPECT_NEAR(lo.x(), -5, 0.1);
  EXPECT_NEAR(hi.z(), 5, 0.1);

  struct Count : btTriangleCallback {
    int triangles = 0;
    void processTriangle(btVector3*, int, int) override { ++triangles; }
  } count;
  touched->processAllTriangles(&count, btVector3(-1, -1, -1), btVector3(1, 1, 1));
  EXPECT_EQ(count.triangles, 2);
  ASSERT_NE(data->tree, nullptr);
  EXPECT_EQ(touched->getOptimizedBvh(), data->tree->getOptimizedBvh());

  auto asked = MeshCache::MakeShape(*data);  // made after: has the tree at once
  EXPECT_EQ(asked->getOptimizedBvh(), data->tree->getOptimizedBvh());
  auto another = cache.Get(Floor(2), Vector3::one(), problem);
  auto ray = MeshCache::MakeShape(*another);
  MeshCache::EnsureTree(*another, *ray);
  ASSERT_NE(another->tree, nullptr);
  EXPECT_EQ(ray->getOptimizedBvh(), another->tree->getOptimizedBvh());
  MeshCache::EnsureTree(*another, *ray);  // once
  EXPECT_EQ(ray->getOptimizedBvh(), another->tree->getOptimizedBvh());
}

}  // namespace
}  // namespace physics_test
