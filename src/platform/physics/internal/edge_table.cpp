#include "platform/physics/internal/edge_table.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace engine::physics_internal {

namespace {


Vector3 Lower(const Vector3& a, const Vector3& b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
Vector3 Upper(const Vector3& a, const Vector3& b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
float Along(const Vector3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// Answers Bullet's edge code, which asks for the triangles touching each triangle's box, with
// every triangle that has two corners in the box (each once): all a triangle sharing an edge
// with the asked one can be, found through a grid of corners instead of a tree walk.
class CornerGrid final : public btBvhTriangleMeshShape {
 public:
  CornerGrid(btTriangleIndexVertexArray& array, const Vector3* vertices, int vertexCount, const int32_t* triangles,
             int triangleCount, float slack)
      : btBvhTriangleMeshShape(&array, true, false),
        vertices_(vertices),
        triangles_(triangles),
        slack_(slack),
        seen_(static_cast<size_t>(triangleCount), 0) {
    // Corners to the triangles that use them, in one block.
    firstTriangle_.assign(static_cast<size_t>(vertexCount) + 1, 0);
    for (int i = 0; i < triangleCount * 3; ++i) ++firstTriangle_[static_cast<size_t>(triangles[i]) + 1];
    for (size_t v = 1; v < firstTriangle_.size(); ++v) firstTriangle_[v] += firstTriangle_[v - 1];
    usedBy_.resize(static_cast<size_t>(triangleCount) * 3);
    std::vector<int> fill(firstTriangle_.begin(), firstTriangle_.end() - 1);
    for (int i = 0; i < triangleCount * 3; ++i) usedBy_[static_cast<size_t>(fill[static_cast<size_t>(triangles[i])]++)] = i / 3;

    // Cells about a triangle wide, so a triangle's box spans a few of them; wider when the
    // mesh is spread thin, so there are never many more cells than corners.
    Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
    double span = 0;
    for (int t = 0; t < triangleCount; ++t) {
      Vector3 tlo = vertices[triangles[t * 3]], thi = tlo;
      for (int k = 1; k < 3; ++k) {
        tlo = Lower(tlo, vertices[triangles[t * 3 + k]]);
        thi = Upper(thi, vertices[triangles[t * 3 + k]]);
      }
      lo = Lower(lo, tlo);
      hi = Upper(hi, thi);
      span += std::max({thi.x - tlo.x, thi.y - tlo.y, thi.z - tlo.z});
    }
    origin_ = lo;
    cell_ = std::max(1e-3f, static_cast<float>(span / std::max(1, triangleCount)));
    const double most = std::max(64.0, 4.0 * vertexCount);
    for (;;) {
      for (int a = 0; a < 3; ++a) size_[a] = static_cast<int64_t>(std::floor((Along(hi, a) - Along(lo, a)) / cell_)) + 1;
      if (static_cast<double>(size_[0]) * static_cast<double>(size_[1]) * static_cast<double>(size_[2]) <= most) break;
      cell_ *= 1.5f;
    }
    // Corners by cell, in one block.
    cellStart_.assign(static_cast<size_t>(size_[0] * size_[1] * size_[2]) + 1, 0);
    std::vector<int64_t> cellOf(static_cast<size_t>(vertexCount), -1);
    for (int v = 0; v < vertexCount; ++v)
      if (firstTriangle_[static_cast<size_t>(v) + 1] > firstTriangle_[static_cast<size_t>(v)]) {
        cellOf[static_cast<size_t>(v)] = Index(CellOf(vertices[v]));
        ++cellStart_[static_cast<size_t>(cellOf[static_cast<size_t>(v)]) + 1];
      }
    for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
    cellCorners_.resize(static_cast<size_t>(cellStart_.back()));
    std::vector<int> next(cellStart_.begin(), cellStart_.end() - 1);
    for (int v = 0; v < vertexCount; ++v)
      if (cellOf[static_cast<size_t>(v)] >= 0) cellCorners_[static_cast<size_t>(next[static_cast<size_t>(cellOf[static_cast<size_t>(v)])]++)] = v;
  }

  void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin, const btVector3& aabbMax) const override {
    ++queries_;
    ++stamp_;
    const Vector3 lo{aabbMin.x() - slack_, aabbMin.y() - slack_, aabbMin.z() - slack_};
    const Vector3 hi{aabbMax.x() + slack_, aabbMax.y() + slack_, aabbMax.z() + slack_};
    const Cell a = CellOf(lo), b = CellOf(hi);
    for (int64_t z = a.z; z <= b.z; ++z)
      for (int64_t y = a.y; y <= b.y; ++y)
        for (int64_t x = a.x; x <= b.x; ++x) {
          const size_t c = static_cast<size_t>(Index({x, y, z}));
          for (int i = cellStart_[c]; i < cellStart_[c + 1]; ++i) Report(cellCorners_[static_cast<size_t>(i)], lo, hi, callback);
        }
  }

  int queries() const { return queries_; }

 private:
  struct Cell {
    int64_t x, y, z;
  };
  Cell CellOf(const Vector3& p) const {
    auto axis = [&](float v, int a) {
      return std::clamp(static_cast<int64_t>(std::floor((v - Along(origin_, a)) / cell_)), int64_t{0}, size_[a] - 1);
    };
    return {axis(p.x, 0), axis(p.y, 1), axis(p.z, 2)};
  }
  int64_t Index(const Cell& c) const { return (c.z * size_[1] + c.y) * size_[0] + c.x; }

  void Report(int v, const Vector3& lo, const Vector3& hi, btTriangleCallback* callback) const {
    const Vector3& p = vertices_[v];
    if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) return;
    for (int i = firstTriangle_[static_cast<size_t>(v)]; i < firstTriangle_[static_cast<size_t>(v) + 1]; ++i) {
      const int t = usedBy_[static_cast<size_t>(i)];
      if (seen_[static_cast<size_t>(t)] == stamp_) continue;
      seen_[static_cast<size_t>(t)] = stamp_;
      // Only a triangle with two corners in the box can share an edge with the asked one.
      btVector3 corners[3];
      int inside = 0;
      for (int k = 0; k < 3; ++k) {
        const Vector3& c = vertices_[triangles_[t * 3 + k]];
        corners[k] = btVector3(c.x, c.y, c.z);
        inside += c.x >= lo.x && c.y >= lo.y && c.z >= lo.z && c.x <= hi.x && c.y <= hi.y && c.z <= hi.z;
      }
      if (inside >= 2) callback->processTriangle(corners, 0, t);
    }
  }

  const Vector3* vertices_;
  const int32_t* triangles_;
  float slack_;
  Vector3 origin_;
  float cell_ = 1;
  std::vector<int> firstTriangle_;  // per corner, into usedBy_
  std::vector<int> usedBy_;
  int64_t size_[3] = {1, 1, 1};    // cells along each axis
  std::vector<int> cellStart_;     // per cell, into cellCorners_
  std::vector<int> cellCorners_;
  mutable std::vector<uint32_t> seen_;           // per triangle: the query that last reported it
  mutable uint32_t stamp_ = 0;
  mutable int queries_ = 0;
};

}  // namespace

void BuildEdgeTable(btTriangleIndexVertexArray& array, const Vector3* vertices, int vertexCount,
                    const int32_t* triangles, int triangleCount, btTriangleInfoMap& out) {
  // Corners closer than Bullet's threshold count as one: the grid must find those too.
  const float slack = std::sqrt(out.m_equalVertexThreshold) * 2;
  CornerGrid grid(array, vertices, vertexCount, triangles, triangleCount, slack);
  btGenerateInternalEdgeInfo(&grid, &out);
  if (grid.queries() > 0 || triangleCount == 0) return;
  // A Bullet that walks the tree itself instead of asking the shape: give it one.
  btBvhTriangleMeshShape tree(&array, true, true);
  btGenerateInternalEdgeInfo(&tree, &out);
}

}  // namespace engine::physics_internal
