#include "platform/physics/internal/edge_table.h"

#include <BulletCollision/CollisionDispatch/btInternalEdgeUtility.h>
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::physics_internal {

namespace {

// Items grouped by a key, in one block: bucket b's items are items[start[b]] up to
// items[start[b + 1]]. `key(i)` is item i's bucket (negative: left out), `value(i)` what is
// kept of it.
struct Buckets {
  std::vector<int> start;
  std::vector<int> items;
  template <typename Key, typename Value>
  Buckets(size_t bucketCount, size_t itemCount, Key key, Value value) : start(bucketCount + 1, 0) {
    for (size_t i = 0; i < itemCount; ++i)
      if (const int64_t b = key(i); b >= 0) ++start[static_cast<size_t>(b) + 1];
    for (size_t b = 1; b < start.size(); ++b) start[b] += start[b - 1];
    items.resize(static_cast<size_t>(start.back()));
    std::vector<int> next(start.begin(), start.end() - 1);
    for (size_t i = 0; i < itemCount; ++i)
      if (const int64_t b = key(i); b >= 0) items[static_cast<size_t>(next[static_cast<size_t>(b)]++)] = value(i);
  }
  Buckets() = default;
  bool empty(size_t b) const { return start[b] == start[b + 1]; }
};

btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }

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
        seen_(static_cast<size_t>(triangleCount), 0),
        usedBy_(static_cast<size_t>(vertexCount), static_cast<size_t>(triangleCount) * 3,
                [&](size_t i) { return triangles[i]; }, [](size_t i) { return static_cast<int>(i / 3); }) {
    // Cells about a triangle wide, so a triangle's box spans a few of them; wider when the
    // mesh is spread thin, so there are never many more cells than corners.
    btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT);
    double span = 0;
    for (int t = 0; t < triangleCount; ++t) {
      btVector3 tlo = ToBt(vertices[triangles[t * 3]]), thi = tlo;
      for (int k = 1; k < 3; ++k) {
        tlo.setMin(ToBt(vertices[triangles[t * 3 + k]]));
        thi.setMax(ToBt(vertices[triangles[t * 3 + k]]));
      }
      lo.setMin(tlo);
      hi.setMax(thi);
      span += (thi - tlo)[(thi - tlo).maxAxis()];
    }
    origin_ = lo;
    cell_ = std::max(1e-3f, static_cast<float>(span / std::max(1, triangleCount)));
    const double most = std::max(64.0, 4.0 * vertexCount);
    for (;;) {
      for (int a = 0; a < 3; ++a) size_[a] = static_cast<int64_t>(std::floor((hi[a] - lo[a]) / cell_)) + 1;
      if (static_cast<double>(size_[0]) * static_cast<double>(size_[1]) * static_cast<double>(size_[2]) <= most) break;
      cell_ *= 1.5f;
    }
    // The corners some triangle uses, by cell.
    cells_ = Buckets(static_cast<size_t>(size_[0] * size_[1] * size_[2]), static_cast<size_t>(vertexCount),
                     [&](size_t v) { return usedBy_.empty(v) ? int64_t{-1} : Index(CellOf(vertices[v])); },
                     [](size_t v) { return static_cast<int>(v); });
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
          for (int i = cells_.start[c]; i < cells_.start[c + 1]; ++i) Report(cells_.items[static_cast<size_t>(i)], lo, hi, callback);
        }
  }

  int queries() const { return queries_; }

 private:
  struct Cell {
    int64_t x, y, z;
  };
  Cell CellOf(const Vector3& p) const {
    auto axis = [&](float v, int a) {
      return std::clamp(static_cast<int64_t>(std::floor((v - origin_[a]) / cell_)), int64_t{0}, size_[a] - 1);
    };
    return {axis(p.x, 0), axis(p.y, 1), axis(p.z, 2)};
  }
  int64_t Index(const Cell& c) const { return (c.z * size_[1] + c.y) * size_[0] + c.x; }

  void Report(int v, const Vector3& lo, const Vector3& hi, btTriangleCallback* callback) const {
    const Vector3& p = vertices_[v];
    if (p.x < lo.x || p.y < lo.y || p.z < lo.z || p.x > hi.x || p.y > hi.y || p.z > hi.z) return;
    for (int i = usedBy_.start[static_cast<size_t>(v)]; i < usedBy_.start[static_cast<size_t>(v) + 1]; ++i) {
      const int t = usedBy_.items[static_cast<size_t>(i)];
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
  mutable std::vector<uint32_t> seen_;  // per triangle: the query that last reported it
  Buckets usedBy_;                      // per corner: the triangles using it
  btVector3 origin_;
  float cell_ = 1;
  int64_t size_[3] = {1, 1, 1};  // cells along each axis
  Buckets cells_;                // per cell: its corners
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
