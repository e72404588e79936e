// The edge table found through the grid of corners is the one Bullet's own walk finds.
#include "platform/physics/internal/edge_table.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace physics_test {
namespace {

using engine::Vector3;

// Triangles are a flat list of vertex indices, three to a triangle. ArrayOf passes out raw
// pointers into both vectors, so a Mesh has to stay alive and keep its size for as long as such an
// array is read.
struct Mesh {
  std::vector<Vector3> vertices;
  std::vector<int32_t> triangles;
};

// A bumpy height grid, n by n cells of 2 m, with a sharp step along one row.
Mesh Hills(int n) {
  Mesh m;
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      float y = std::sin(static_cast<float>(i) * 0.7f) * std::cos(static_cast<float>(j) * 0.4f) * 3.0f;
      // With n = 12 this lifts the corners of row 6 by 1.5 m, so the cells on both sides of that
      // row become steep.
      if (j == n / 2) y += 1.5f;
      m.vertices.push_back({static_cast<float>(i) * 2.0f, y, static_cast<float>(j) * 2.0f});
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // Rows hold n + 1 corners, so c and d lie one row on from a and b. With n = 12, i = 1, j =
      // 2: a = 27, b = 28, c = 40, d = 41, giving triangles 27, 40, 28 and 28, 40, 41. They run
      // along their shared edge in opposite directions, so both face up.
      const int a = j * (n + 1) + i, b = a + 1, c = a + n + 1, d = c + 1;
      m.triangles.insert(m.triangles.end(), {a, c, b, b, c, d});
    }
  return m;
}

// The same surface with corners of its own for every triangle, each a little off (well
// inside Bullet's 0.1 mm for "the same corner").
Mesh Unwelded(const Mesh& welded) {
  Mesh m;
  for (size_t i = 0; i < welded.triangles.size(); ++i) {
    Vector3 v = welded.vertices[static_cast<size_t>(welded.triangles[i])];
    // The first corner of a triangle goes 0.03 mm one way and the other two 0.02 mm the other way,
    // so copies of one corner end up about 0.05 mm apart at most.
    v.x += (i % 3 == 0 ? 3e-5f : -2e-5f);
    m.vertices.push_back(v);
    m.triangles.push_back(static_cast<int32_t>(i));
  }
  return m;
}

// The result refers to m's storage and copies nothing, so m must outlive it.
std::unique_ptr<btTriangleIndexVertexArray> ArrayOf(Mesh& m) {
  btIndexedMesh part;
  part.m_numTriangles = static_cast<int>(m.triangles.size() / 3);
  part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(m.triangles.data());
  part.m_triangleIndexStride = 3 * sizeof(int32_t);
  part.m_numVertices = static_cast<int>(m.vertices.size());
  part.m_vertexBase = reinterpret_cast<const unsigned char*>(m.vertices.data());
  part.m_vertexStride = sizeof(Vector3);
  part.m_indexType = PHY_INTEGER;
  part.m_vertexType = PHY_FLOAT;
  auto array = std::make_unique<btTriangleIndexVertexArray>();
  array->addIndexedMesh(part, PHY_INTEGER);
  return array;
}

TEST(EdgeTableTest, MatchesBulletsOwnTableEdgeForEdge) {
  const Mesh hills = Hills(12);
  const struct {
    const char* name;
    Mesh mesh;
  } cases[] = {{"shared corners", hills}, {"corners of their own", Unwelded(hills)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A copy, because ArrayOf takes a mutable mesh. Being declared before the array and the tree,
    // it is destroyed after them.
    Mesh m = c.mesh;
    auto array = ArrayOf(m);
    btBvhTriangleMeshShape tree(array.get(), true, true);
    btTriangleInfoMap expected;
    btGenerateInternalEdgeInfo(&tree, &expected);
    btTriangleInfoMap built;
    engine::physics_internal::BuildEdgeTable(*array, m.vertices.data(), static_cast<int>(m.vertices.size()),
                                             m.triangles.data(), static_cast<int>(m.triangles.size() / 3), built);
    ASSERT_GT(expected.size(), 0);
    ASSERT_EQ(built.size(), expected.size());
    int convex = 0;
    for (int t = 0; t < static_cast<int>(m.triangles.size() / 3); ++t) {
      // Bullet's key combines part number and triangle index; with the single part 0 it is just
      // the index.
      const btTriangleInfo* want = expected.find(btHashInt(t));
      const btTriangleInfo* got = built.find(btHashInt(t));
      // Both tables must agree on which triangles have no entry. Stopping here on a mismatch also
      // keeps the reads below off a null pointer.
      ASSERT_EQ(got == nullptr, want == nullptr) << "triangle " << t;
      if (!want) continue;
      EXPECT_EQ(got->m_flags, want->m_flags) << "triangle " << t;
      // Angles are compared exactly, with no tolerance.
      EXPECT_EQ(got->m_edgeV0V1Angle, want->m_edgeV0V1Angle) << "triangle " << t;
      EXPECT_EQ(got->m_edgeV1V2Angle, want->m_edgeV1V2Angle) << "triangle " << t;
      EXPECT_EQ(got->m_edgeV2V0Angle, want->m_edgeV2V0Angle) << "triangle " << t;
      convex += (want->m_flags & TRI_INFO_V0V1_CONVEX) != 0;
    }
    EXPECT_GT(convex, 0) << "the hills have convex edges as well as concave ones";
  }
}

}  // namespace
}  // namespace physics_test
