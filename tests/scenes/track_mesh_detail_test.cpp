// The coarse stand-ins of the road and terrain pieces, drawn where a pixel covers metres (the
// mini-map): they cover the same ground as the full pieces with far fewer triangles, and the
// coarse ground never rises above the full one, so it cannot hide the road. And the clusters
// of the pieces, which the race view draws only where in view, the road's far ones coarser.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "scenes/track_mesh.h"
#include "track_fixtures.h"

namespace game {
namespace {

using engine::Vector3;

// Hills and hollows over 63 x 63 cells of 10 m, with a sharp ridge a coarse grid would cut.
TrackTerrain BumpyTerrain() {
  TrackTerrain t;
  t.originX = -320;
  t.originZ = -320;
  t.cell = 10;
  t.columns = t.rows = 64;  // 63 cells: the second piece of a row is one short
  for (int j = 0; j < t.rows; ++j)
    for (int i = 0; i < t.columns; ++i)
      t.heights.push_back(20 * std::sin(i * 0.37f) * std::cos(j * 0.23f) + (i == 13 ? 15.0f : 0.0f));
  return t;
}

struct Extent {
  float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
};
Extent ExtentOf(const TrackMeshData& m) {
  Extent e;
  for (const Vector3& v : m.vertices) {
    e.minX = std::min(e.minX, v.x), e.maxX = std::max(e.maxX, v.x);
    e.minZ = std::min(e.minZ, v.z), e.maxZ = std::max(e.maxZ, v.z);
  }
  return e;
}

// The height of a grid mesh (rows of `stride` vertices, split along each cell's (i, j) to
// (i+1, j+1) diagonal) above the point (x, z).
float SurfaceAt(const TrackMeshData& m, int stride, float x, float z) {
  int rows = static_cast<int>(m.vertices.size()) / stride;
  // Columns and rows may be uneven at the far edge: find the cell by the vertices' own places.
  int i = 0, j = 0;
  while (i + 2 < stride && m.vertices[static_cast<size_t>(i + 1)].x <= x) ++i;
  while (j + 2 < rows && m.vertices[static_cast<size_t>((j + 1) * stride)].z <= z) ++j;
  auto at = [&](int a, int b) { return m.vertices[static_cast<size_t>(b * stride + a)]; };
  Vector3 a = at(i, j), b = at(i + 1, j), c = at(i, j + 1), d = at(i + 1, j + 1);
  float u = (x - a.x) / (b.x - a.x), v = (z - a.z) / (c.z - a.z);
  if (v >= u) return a.y + u * (d.y - c.y) + v * (c.y - a.y);
  return a.y + u * (b.y - a.y) + v * (d.y - b.y);
}

TEST(CoarseTerrain, CoversThePieceUnderTheFullGroundWithAFractionOfTheTriangles) {
  TrackTerrain t = BumpyTerrain();
  // A whole piece, one cut short by the terrain's edge (31 cells, not a multiple of 4), and
  // a finer stand-in.
  for (auto [column0, row0, step] : {std::tuple{0, 0, 4}, std::tuple{32, 32, 4}, std::tuple{0, 32, 2}}) {
    SCOPED_TRACE(::testing::Message() << "piece " << column0 << "," << row0 << " step " << step);
    TrackMeshPiece full = BuildTerrainPiece(t, column0, row0, 32, 32);
    TrackMeshPiece coarse = BuildTerrainPiece(t, column0, row0, 32, 32, step);
    EXPECT_TRUE(coarse.collide.vertices.empty() && coarse.collide.triangles.empty()) << "drawn only";
    EXPECT_LE(coarse.draw.triangles.size() * static_cast<size_t>(step * step) / 2, full.draw.triangles.size());
    EXPECT_EQ(coarse.draw.colors.size(), coarse.draw.vertices.size());
    Extent a = ExtentOf(full.draw), b = ExtentOf(coarse.draw);
    EXPECT_FLOAT_EQ(a.minX, b.minX);
    EXPECT_FLOAT_EQ(a.maxX, b.maxX);
    EXPECT_FLOAT_EQ(a.minZ, b.minZ);
    EXPECT_FLOAT_EQ(a.maxZ, b.maxZ);
    int fullStride = 0, coarseStride = 0;
    while (fullStride < static_cast<int>(full.draw.vertices.size()) &&
           full.draw.vertices[static_cast<size_t>(fullStride)].z == full.draw.vertices[0].z)
      ++fullStride;
    while (coarseStride < static_cast<int>(coarse.draw.vertices.size()) &&
           coarse.draw.vertices[static_cast<size_t>(coarseStride)].z == coarse.draw.vertices[0].z)
      ++coarseStride;
    // Every full vertex and every cell's middle stands on or above the coarse ground.
    for (const Vector3& p : full.draw.vertices)
      EXPECT_LE(SurfaceAt(coarse.draw, coarseStride, p.x, p.z), p.y + 1e-3f) << "at " << p.x << "," << p.z;
    for (float x = a.minX + 5; x < a.maxX; x += 10)
      for (float z = a.minZ + 5; z < a.maxZ; z += 10)
        EXPECT_LE(SurfaceAt(coarse.draw, coarseStride, x, z), SurfaceAt(full.draw, fullStride, x, z) + 1e-3f);
  }
}

TEST(CoarseRoad, CoversTheSameStretchInPlainStripsWithFewerTriangles) {
  TrackTerrain t = BumpyTerrain();
  TrackCourse course = testing::CircleCourse(150, 5, 10, 12, 4);  // banked: kerbs on every section
  int n = static_cast<int>(course.points.size());
  // A whole piece, one that wraps round the lap's end, and a short last piece.
  for (auto [first, count] : {std::pair{0, 80}, std::pair{n - 40, 80}, std::pair{80, 7}}) {
    SCOPED_TRACE(::testing::Message() << "sections " << first << " + " << count);
    TrackMeshData full = BuildRoadPiece(course, t, first, count).draw;
    TrackMeshData coarse = BuildCoarseRoadPiece(course, t, first, count, 4);
    EXPECT_LT(coarse.triangles.size() * 4, full.triangles.size());
    EXPECT_EQ(coarse.colors.size(), coarse.vertices.size());
    // The same ends; between its sections the chord of the bend cuts in by centimetres.
    Extent a = ExtentOf(full), b = ExtentOf(coarse);
    EXPECT_NEAR(a.minX, b.minX, 0.3f);
    EXPECT_NEAR(a.maxX, b.maxX, 0.3f);
    EXPECT_NEAR(a.minZ, b.minZ, 0.3f);
    EXPECT_NEAR(a.maxZ, b.maxZ, 0.3f);
    EXPECT_EQ(coarse.vertices.front(), full.vertices.front());
    RoadLook look;
    for (const engine::Color& c : coarse.colors)
      EXPECT_TRUE(c.r != look.kerbA.r && c.r != look.line.r) << "no kerbs or lines on the plain strips";
  }
}

bool SamePlace(const Vector3& a, const Vector3& b) { return (a - b).magnitude() < 1e-3f; }

// The race view leaves out the clusters of a piece it cannot see, and draws a road cluster far
// away by its coarse stretch: every second section, with the same kerbs, lines and colours,
// ending on the cluster's own end sections so a fine neighbour meets it without a gap.
TEST(RoadClusters, EachHasACoarseStretchOnTheSameEndsWithTheSameColours) {
  TrackTerrain t = BumpyTerrain();
  TrackCourse course = testing::CircleCourse(150, 5, 10, 12, 4);  // banked: kerbs everywhere
  int n = static_cast<int>(course.points.size());
  // A whole piece, one that wraps round the lap's end, and a short odd one.
  for (auto [first, count] : {std::pair{0, 80}, std::pair{n - 40, 80}, std::pair{80, 7}}) {
    SCOPED_TRACE(::testing::Message() << "sections " << first << " + " << count);
    TrackMeshData road = BuildRoadPiece(course, t, first, count).draw;
    ASSERT_EQ(road.clusters.size(), static_cast<size_t>((count + kRoadClusterSections - 1) / kRoadClusterSections));
    EXPECT_GT(road.coarseFromMetres, 0);
    int next = 0;
    for (size_t c = 0; c < road.clusters.size(); ++c) {
      SCOPED_TRACE(::testing::Message() << "cluster " << c);
      const TrackMeshCluster& cluster = road.clusters[c];
      EXPECT_EQ(cluster.firstIndex, next) << "the clusters follow one another";
      next = cluster.firstIndex + cluster.indexCount;
      EXPECT_LT(cluster.coarseIndexCount * 3, cluster.indexCount * 2);
      // uv's v runs half a unit a section, so a cluster's end sections are found by it.
      float v0 = static_cast<float>(c * kRoadClusterSections) * 0.5f;
      float v1 = static_cast<float>(std::min<size_t>((c + 1) * kRoadClusterSections, static_cast<size_t>(count))) * 0.5f;
      auto cornersOf = [&](int from, int indices) {
        std::vector<std::pair<Vector3, engine::Color>> ends, all;
        for (int i = from; i < from + indices; ++i) {
          size_t k = static_cast<size_t>(road.triangles[static_cast<size_t>(i)]);
          all.emplace_back(road.vertices[k], road.colors[k]);
          if (road.uv[k].y == v0 || road.uv[k].y == v1) ends.emplace_back(road.vertices[k], road.colors[k]);
        }
        return std::pair{ends, all};
      };
      auto [fineEnds, fine] = cornersOf(cluster.firstIndex, cluster.indexCount);
      auto [coarseEnds, coarse] = cornersOf(cluster.coarseFirstIndex, cluster.coarseIndexCount);
      auto has = [](const std::vector<std::pair<Vector3, engine::Color>>& in, const Vector3& p) {
        return std::any_of(in.begin(), in.end(), [&](const auto& q) { return SamePlace(q.first, p); });
      };
      ASSERT_FALSE(fineEnds.empty());
      for (const auto& [p, colour] : fineEnds) EXPECT_TRUE(has(coarseEnds, p)) << "an end corner is kept";
      for (const auto& [p, colour] : coarse) EXPECT_TRUE(has(fine, p)) << "the coarse corners are the road's own";
      auto colours = [](const std::vector<std::pair<Vector3, engine::Color>>& in) {
        std::vector<float> c;
        for (const auto& [p, colour] : in) c.push_back(colour.r * 4 + colour.g * 2 + colour.b);
        std::sort(c.begin(), c.end());
        c.erase(std::unique(c.begin(), c.end()), c.end());
        return c;
      };
      EXPECT_EQ(colours(coarse), colours(fine)) << "kerbs, lines and dashes kept";
    }
    EXPECT_EQ(next, road.clusters.front().coarseFirstIndex) << "the coarse stretches come after all the clusters";
  }
}

TEST(TerrainClusters, EachIsASquareOfCellsAndTogetherTheyAreTheWholePiece) {
  TrackTerrain t = BumpyTerrain();
  // A whole piece, one cut short by the terrain's edge, and the mini-map's coarse one.
  for (auto [column0, step] : {std::pair{0, 1}, std::pair{32, 1}, std::pair{0, 4}}) {
    SCOPED_TRACE(::testing::Message() << "piece " << column0 << " step " << step);
    TrackMeshData ground = BuildTerrainPiece(t, column0, 0, 32, 32, step).draw;
    int next = 0;
    for (const TrackMeshCluster& c : ground.clusters) {
      EXPECT_EQ(c.firstIndex, next);
      EXPECT_EQ(c.coarseIndexCount, 0);
      next = c.firstIndex + c.indexCount;
      float minX = 1e9f, maxX = -1e9f, minZ = 1e9f, maxZ = -1e9f;
      for (int i = c.firstIndex; i < c.firstIndex + c.indexCount; ++i) {
        const Vector3& p = ground.vertices[static_cast<size_t>(ground.triangles[static_cast<size_t>(i)])];
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x), minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
      }
      EXPECT_LE(maxX - minX, kTerrainClusterCells * t.cell + 1e-3f);
      EXPECT_LE(maxZ - minZ, kTerrainClusterCells * t.cell + 1e-3f);
    }
    EXPECT_EQ(next, static_cast<int>(ground.triangles.size()));
    if (step == 1 && column0 == 0) {
      EXPECT_EQ(ground.clusters.size(), 16u) << "4 x 4 squares of 8 cells";
    }
  }
}

}  // namespace
}  // namespace game
