#include "scenes/track_mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "scenes/track_geometry.h"

namespace game {

using engine::Color;
using engine::Vector2;
using engine::Vector3;

namespace {

// The driving direction at a centre point: the average of the segments meeting there.
Vector3 DirectionAt(const TrackCourse& c, int i) {
  int n = static_cast<int>(c.points.size());
  const Vector3& prev = c.points[(i + n - 1) % n].position;
  const Vector3& next = c.points[(i + 1) % n].position;
  Vector3 d = next - prev;
  d.y = 0;
  return d.normalized();
}

// Cross-section of the road at one centre point, left to right: bank foot, shoulder edge,
// road edge, centre line (both sides of it), road edge, shoulder edge, bank foot.
struct Section {
  Vector3 p[8];
};

Section SectionAt(const TrackCourse& c, const TrackTerrain& terrain, int i) {
  const CenterPoint& cp = c.points[i];
  Vector3 f = DirectionAt(c, i);
  Vector3 right{f.z, 0, -f.x};
  float h = cp.width * 0.5f;
  const float lateral[8] = {-(h + kRoadShoulder + kRoadBank), -(h + kRoadShoulder), -h, -0.12f, 0.12f, h,
                            h + kRoadShoulder, h + kRoadShoulder + kRoadBank};
  Section s;
  for (int k = 0; k < 8; ++k) {
    Vector3 p = cp.position + right * lateral[k];
    float road = BankedHeight(cp.position.y, lateral[k], cp.bank);
    if (k == 1 || k == 6) road -= 0.08f;
    if (k == 0 || k == 7) {
      float edge = BankedHeight(cp.position.y, lateral[k == 0 ? 1 : 6], cp.bank);
      road = std::min(terrain.HeightAt(p.x, p.z), edge - 0.3f) - 0.4f;
    }
    p.y = road;
    s.p[k] = p;
  }
  return s;
}

// Two triangles, front face up, of the quad a(i) b(i) / c(i+1) d(i+1) where a, c are on the left.
void Quad(std::vector<int32_t>& tris, int a, int b, int c, int d) {
  tris.insert(tris.end(), {a, c, b, b, c, d});
}

}  // namespace

TrackMeshPiece BuildRoadPiece(const TrackCourse& course, const TrackTerrain& terrain, int first, int count,
                              const RoadLook& look) {
  int n = static_cast<int>(course.points.size());
  std::vector<Section> sections;
  sections.reserve(count + 1);
  for (int k = 0; k <= count; ++k) sections.push_back(SectionAt(course, terrain, (first + k) % n));

  TrackMeshPiece piece;
  TrackMeshData* mesh = &piece.draw;
  TrackMeshData* col = &piece.collide;
  mesh->name = col->name = course.name + " road " + std::to_string(first);
  // Drawn: every quad with its own corners so each keeps a flat colour (kerb stripes, dashes).
  // Each half of the road carries a solid edge line a little in from its edge.
  auto addQuad = [&](const std::array<Vector3, 4>& corners, const Color& c, float v0, float v1) {
    int base = static_cast<int>(mesh->vertices.size());
    for (int q = 0; q < 4; ++q) {
      mesh->vertices.push_back(corners[q]);
      mesh->colors.push_back(c);
      mesh->uv.push_back(Vector2{(q % 2) ? 1.0f : 0.0f, q / 2 ? v1 : v0});
    }
    Quad(mesh->triangles, base, base + 1, base + 2, base + 3);
  };
  // The road from section k0 to k1, coloured as segment `seg` is: kerbs and dashes change every
  // second segment, so a span starting on an even one keeps them.
  auto addSpan = [&](int k0, int k1, int seg) {
    bool dash = (seg / 2) % 2 == 0;
    bool stripe = (seg / 2) % 2 == 0;
    bool bendy = std::fabs(course.points[seg].bank) > 1.0f;
    float v0 = static_cast<float>(k0) * 0.5f, v1 = static_cast<float>(k1) * 0.5f;
    const Section& s0 = sections[k0];
    const Section& s1 = sections[k1];
    for (int strip = 0; strip < 7; ++strip) {
      Color c;
      switch (strip) {
        case 0: case 6: c = look.bank; break;
        case 1: case 5: c = bendy ? (stripe ? look.kerbA : look.kerbB) : look.shoulder; break;
        case 3: c = dash ? look.line : look.asphalt; break;
        default: c = look.asphalt;
      }
      if (strip == 2 || strip == 4) {
        // Fractions across the half from its outer edge: asphalt, line, asphalt.
        float half = (s0.p[3] - s0.p[2]).magnitude();
        float in = std::clamp(kEdgeLineInset / std::max(half, 0.01f), 0.0f, 0.45f);
        float out = std::clamp((kEdgeLineInset + kEdgeLineWidth) / std::max(half, 0.01f), in, 0.5f);
        const float cuts[4] = {0, in, out, 1};
        int edge = strip == 2 ? 2 : 5, inner = strip == 2 ? 3 : 4;
        Vector3 a[4], b[4];
        for (int i = 0; i < 4; ++i) {
          a[i] = Vector3::Lerp(s0.p[edge], s0.p[inner], cuts[i]);
          b[i] = Vector3::Lerp(s1.p[edge], s1.p[inner], cuts[i]);
        }
        for (int i = 0; i < 3; ++i) {
          // Left to right in the quad: the left half runs edge to centre, the right half back.
          std::array<Vector3, 4> corners = strip == 2 ? std::array<Vector3, 4>{a[i], a[i + 1], b[i], b[i + 1]}
                                                      : std::array<Vector3, 4>{a[i + 1], a[i], b[i + 1], b[i]};
          addQuad(corners, i == 1 ? look.line : c, v0, v1);
        }
        continue;
      }
      addQuad({s0.p[strip], s0.p[strip + 1], s1.p[strip], s1.p[strip + 1]}, c, v0, v1);
    }
  };
  // Clusters of kRoadClusterSections sections; all of them first, then their coarse stretches
  // (every kRoadCoarseStep-th section), so neighbours of either kind join into one run. A
  // coarse stretch starts and ends on its cluster's sections, so it meets the fine one there.
  for (int k = 0; k < count; k += kRoadClusterSections) {
    TrackMeshCluster cluster;
    cluster.firstIndex = static_cast<int>(mesh->triangles.size());
    for (int j = k; j < std::min(count, k + kRoadClusterSections); ++j) addSpan(j, j + 1, (first + j) % n);
    cluster.indexCount = static_cast<int>(mesh->triangles.size()) - cluster.firstIndex;
    mesh->clusters.push_back(cluster);
  }
  mesh->coarseFromMetres = kRoadCoarseFromMetres;
  for (size_t c = 0; c < mesh->clusters.size(); ++c) {
    int k = static_cast<int>(c) * kRoadClusterSections;
    TrackMeshCluster& cluster = mesh->clusters[c];
    cluster.coarseFirstIndex = static_cast<int>(mesh->triangles.size());
    for (int j = k; j < std::min(count, k + kRoadClusterSections); j += kRoadCoarseStep)
      addSpan(j, std::min({count, j + kRoadCoarseStep, k + kRoadClusterSections}), (first + j) % n);
    cluster.coarseIndexCount = static_cast<int>(mesh->triangles.size()) - cluster.coarseFirstIndex;
  }
  // Collided: shared corners, the centre line left out (it lies in the road's plane).
  const int cols[6] = {0, 1, 2, 5, 6, 7};
  for (int k = 0; k <= count; ++k)
    for (int j : cols) col->vertices.push_back(sections[k].p[j]);
  for (int k = 0; k < count; ++k)
    for (int j = 0; j < 5; ++j) {
      int a = k * 6 + j;
      Quad(col->triangles, a, a + 1, a + 6, a + 7);
    }
  return piece;
}

namespace {

// The lowest height within `reach` grid steps of (ci, rj): a coarse grid of such heights stays
// under the full one everywhere, so it never covers the road.
float LowestAround(const TrackTerrain& t, int ci, int rj, int reach) {
  float lowest = t.At(ci, rj);
  for (int b = std::max(0, rj - reach); b <= std::min(t.rows - 1, rj + reach); ++b)
    for (int a = std::max(0, ci - reach); a <= std::min(t.columns - 1, ci + reach); ++a) lowest = std::min(lowest, t.At(a, b));
  return lowest;
}

}  // namespace

TrackMeshData BuildCoarseRoadPiece(const TrackCourse& course, const TrackTerrain& terrain, int first, int count,
                                   int step, const RoadLook& look) {
  step = std::max(1, step);
  int n = static_cast<int>(course.points.size());
  TrackMeshData mesh;
  mesh.name = course.name + " road " + std::to_string(first) + " coarse";
  std::vector<Section> sections;
  for (int k = 0; k < count; k += step) sections.push_back(SectionAt(course, terrain, (first + k) % n));
  sections.push_back(SectionAt(course, terrain, (first + count) % n));
  // Bank, shoulder, the road whole, shoulder, bank: no kerbs, lines or dashes.
  const int cuts[6] = {0, 1, 2, 5, 6, 7};
  const Color colours[5] = {look.bank, look.shoulder, look.asphalt, look.shoulder, look.bank};
  for (size_t k = 0; k + 1 < sections.size(); ++k)
    for (int strip = 0; strip < 5; ++strip) {
      int base = static_cast<int>(mesh.vertices.size());
      const Vector3 corners[4] = {sections[k].p[cuts[strip]], sections[k].p[cuts[strip + 1]],
                                  sections[k + 1].p[cuts[strip]], sections[k + 1].p[cuts[strip + 1]]};
      for (int q = 0; q < 4; ++q) {
        mesh.vertices.push_back(corners[q]);
        mesh.colors.push_back(colours[strip]);
        mesh.uv.push_back(Vector2{(q % 2) ? 1.0f : 0.0f, static_cast<float>(k * static_cast<size_t>(step) + q / 2) * 0.5f});
      }
      Quad(mesh.triangles, base, base + 1, base + 2, base + 3);
    }
  return mesh;
}

TrackMeshPiece BuildTerrainPiece(const TrackTerrain& t, int column0, int row0, int columns, int rows) {
  return BuildTerrainPiece(t, column0, row0, columns, rows, 1);
}

TrackMeshPiece BuildTerrainPiece(const TrackTerrain& t, int column0, int row0, int columns, int rows, int step) {
  step = std::max(1, step);
  columns = std::min(columns, t.columns - 1 - column0);
  rows = std::min(rows, t.rows - 1 - row0);
  TrackMeshPiece piece;
  TrackMeshData* mesh = &piece.draw;
  TrackMeshData* col = &piece.collide;
  mesh->name = col->name = "terrain " + std::to_string(column0) + "," + std::to_string(row0);
  if (step > 1) mesh->name += " coarse";
  if (columns <= 0 || rows <= 0) return piece;
  // A coarse piece samples every step-th point (and the far edge), drawn only.
  std::vector<int> is, js;
  for (int i = 0; i < columns; i += step) is.push_back(i);
  is.push_back(columns);
  for (int j = 0; j < rows; j += step) js.push_back(j);
  js.push_back(rows);
  int stride = static_cast<int>(is.size());
  for (int j : js)
    for (int i : is) {
      int ci = column0 + i, rj = row0 + j;
      Vector3 p{t.originX + ci * t.cell, step > 1 ? LowestAround(t, ci, rj, step) : t.At(ci, rj), t.originZ + rj * t.cell};
      mesh->vertices.push_back(p);
      if (step == 1) col->vertices.push_back(p);
      // Greener low down, drier and greyer on the heights and the steep sides.
      auto h = [&](int a, int b) { return t.At(std::clamp(a, 0, t.columns - 1), std::clamp(b, 0, t.rows - 1)); };
      float slope = std::hypot(h(ci + 1, rj) - h(ci - 1, rj), h(ci, rj + 1) - h(ci, rj - 1)) / (2 * t.cell);
      float high = std::clamp((p.y - 20) / 160, 0.0f, 1.0f);
      float rock = std::clamp((slope - 0.25f) * 3, 0.0f, 1.0f);
      Color grass{0.28f + 0.2f * high, 0.5f - 0.08f * high, 0.2f + 0.04f * high, 1};
      Color stone{0.5f, 0.47f, 0.42f, 1};
      mesh->colors.push_back({grass.r + (stone.r - grass.r) * rock, grass.g + (stone.g - grass.g) * rock,
                              grass.b + (stone.b - grass.b) * rock, 1});
      mesh->uv.push_back(Vector2{ci * 0.25f, rj * 0.25f});
    }
  // Split along the (i, j)-(i+1, j+1) diagonal, as TrackTerrain::HeightAt reads it. The drawn
  // cells go in square clusters of kTerrainClusterCells.
  auto cellsIn = [](const std::vector<int>& points, int from, int to) {
    int first = 0, last = 0;
    for (int p = 0; p + 1 < static_cast<int>(points.size()); ++p) {
      if (points[p] < from) first = p + 1;
      if (points[p] < to) last = p + 1;
    }
    return std::pair<int, int>{first, last};
  };
  for (int bj = 0; bj < rows; bj += kTerrainClusterCells)
    for (int bi = 0; bi < columns; bi += kTerrainClusterCells) {
      auto [j0, j1] = cellsIn(js, bj, bj + kTerrainClusterCells);
      auto [i0, i1] = cellsIn(is, bi, bi + kTerrainClusterCells);
      TrackMeshCluster cluster;
      cluster.firstIndex = static_cast<int>(mesh->triangles.size());
      for (int j = j0; j < j1; ++j)
        for (int i = i0; i < i1; ++i) {
          int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
          mesh->triangles.insert(mesh->triangles.end(), {a, c, d, a, d, b});
        }
      cluster.indexCount = static_cast<int>(mesh->triangles.size()) - cluster.firstIndex;
      if (cluster.indexCount > 0) mesh->clusters.push_back(cluster);
    }
  if (step == 1)
    for (int j = 0; j + 1 < static_cast<int>(js.size()); ++j)
      for (int i = 0; i + 1 < stride; ++i) {
        int a = j * stride + i, b = a + 1, c = a + stride, d = c + 1;
        col->triangles.insert(col->triangles.end(), {a, c, d, a, d, b});
      }
  return piece;
}

}  // namespace game
