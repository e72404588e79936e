// A mesh collider's shape hands contacts the triangles near a box from the leaves its mesh
// keeps: the same triangles, read the same way, in the same order as Bullet's walk of the
// tree, for boxes sliding over the mesh, jumping about, and far off it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "platform/physics/internal/mesh_cache.h"
#include "platform/physics/mesh_collider.h"

namespace physics_test {
namespace {

using engine::CollisionMesh;
using engine::Vector3;
using engine::physics_internal::MeshCache;

// Every triangle handed on, as its bits, part and index.
struct TriangleLog final : btTriangleCallback {
  void processTriangle(btVector3* triangle, int part, int index) override {
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(triangle);
    seen.insert(seen.end(), bytes, bytes + 3 * sizeof(btVector3));
    seen.push_back(static_cast<unsigned char>(part));
    seen.insert(seen.end(), reinterpret_cast<const unsigned char*>(&index),
                reinterpret_cast<const unsigned char*>(&index) + sizeof index);
    ++count;
  }
  std::vector<unsigned char> seen;
  int count = 0;
};

std::shared_ptr<const CollisionMesh> Hills() {
  auto m = std::make_shared<CollisionMesh>();
  const int n = 40;
  for (int x = 0; x <= n; ++x)
    for (int z = 0; z <= n; ++z)
      m->vertices.push_back({2.0f * x - n, 0.5f * std::sin(0.4f * x) * std::cos(0.3f * z), 2.0f * z - n});
  for (int x = 0; x < n; ++x)
    for (int z = 0; z < n; ++z) {
      const int a = x * (n + 1) + z, b = a + 1, c = a + n + 1, d = c + 1;
      m->triangles.insert(m->triangles.end(), {a, b, d, a, d, c});
    }
  return m;
}

TEST(ContactTriangles, KeptLeavesHandOnWhatBulletsWalkDoes) {
  MeshCache::ForgetKept();
  std::string problem;
  MeshCache cache;
  auto data = cache.Get(Hills(), Vector3{1, 1.5f, 1}, problem);
  ASSERT_TRUE(data) << problem;
  auto shape = MeshCache::MakeShape(*data);
  std::mt19937 random(5);
  std::uniform_real_distribution<float> unit(-1, 1);
  int handed = 0;
  for (int step = 0; step < 600; ++step) {
    // Two boxes riding along, one jumping about now and then, and one far away.
    const float s = 0.05f * static_cast<float>(step);
    std::vector<std::pair<btVector3, btVector3>> boxes = {
        {btVector3(20 * std::sin(s) - 0.4f, -0.3f, 20 * std::cos(s) - 0.8f), btVector3(20 * std::sin(s) + 0.4f, 0.6f, 20 * std::cos(s) + 0.8f)},
        {btVector3(s - 30, -1, -2), btVector3(s - 28.5f, 1, 1)},
        {btVector3(500, 0, 500), btVector3(501, 1, 501)},
    };
    if (step % 7 == 0) {
      const btVector3 c(35 * unit(random), 0, 35 * unit(random));
      boxes.push_back({c - btVector3(3, 1, 3), c + btVector3(3, 1, 3)});
    }
    for (size_t k = 0; k < boxes.size(); ++k) {
      TriangleLog kept, bullet;
      shape->processAllTriangles(&kept, boxes[k].first, boxes[k].second);
      data->tree->processAllTriangles(&bullet, boxes[k].first, boxes[k].second);
      ASSERT_EQ(kept.seen, bullet.seen) << "step " << step << ", box " << k;
      handed += kept.count;
    }
  }
  EXPECT_GT(handed, 5000);
}

}  // namespace
}  // namespace physics_test
