#pragma once
// A bumpy ground of many triangles, for shapes and rays moving over it as bikes do on a road.
#include <btBulletCollisionCommon.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/physics/internal/mesh_leaf_cache.h"

namespace physics_test {

using engine::physics_internal::MeshLeafCache;

// A 20 m square of 800 triangles rising and falling by up to 0.4 m; `phase` shifts the bumps.
struct BumpyGround {
  explicit BumpyGround(btScalar phase) {
    auto height = [phase](int x, int z) { return 0.4f * std::sin(0.7f * x + phase) * std::cos(0.5f * z - phase); };
    for (int x = -10; x < 10; ++x)
      for (int z = -10; z < 10; ++z) {
        const btVector3 a(x, height(x, z), z), b(x + 1, height(x + 1, z), z), c(x + 1, height(x + 1, z + 1), z + 1),
            d(x, height(x, z + 1), z + 1);
        mesh.addTriangle(a, b, c);
        mesh.addTriangle(a, c, d);
        triangles.push_back({a, b, c});
        triangles.push_back({a, c, d});
      }
    shape = std::make_unique<btBvhTriangleMeshShape>(&mesh, true);
  }
  std::unique_ptr<MeshLeafCache> leaves = std::make_unique<MeshLeafCache>();
  btTriangleMesh mesh;
  std::vector<std::array<btVector3, 3>> triangles;
  std::unique_ptr<btBvhTriangleMeshShape> shape;
};

}  // namespace physics_test
