// Built mesh trees are shared by content: a scene loaded again finds the trees it built
// before, even from mesh objects of its own, and a different mesh never gets them.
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
  const auto* tree = built->tree.get();
  built.reset();  // the first scene is gone; its colliders with it

  MeshCache second;  // the next scene, with meshes of its own
  auto again = second.Get(Floor(0), Vector3::one(), problem);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->tree.get(), tree);
  EXPECT_NE(second.Get(Floor(1), Vector3::one(), problem)->tree.get(), tree);     // other triangles
  EXPECT_NE(second.Get(Floor(0), Vector3{2, 1, 1}, problem)->tree.get(), tree);   // other scale

  MeshCache::ForgetKept();
  again.reset();
  MeshCache third;
  EXPECT_NE(third.Get(Floor(0), Vector3::one(), problem)->tree.get(), nullptr);
}

}  // namespace
}  // namespace physics_test
