/*
 * Maintains mesh data and generates the basic shapes. Each shape adds vertices and triangles to a
 * Builder, directly or through Lathe and Cap, and ends with Done, which refreshes the bounds and
 * version. Code that edits the public arrays itself has to call MarkModified afterwards, or bounds
 * and version stay stale. A deferred mesh holds only its fill function until Realize runs it.
 */
#include "platform/render/mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {

// Builds meshes whose triangles face outward: each triangle is wound so that the cross
// product of its edges points along the given outward hint.
struct Builder {
  std::shared_ptr<Mesh> mesh = std::make_shared<Mesh>();

  // Grows the three arrays together, so normals and uv keep one entry per vertex as Validate
  // demands.
  int32_t Vertex(const Vector3& p, const Vector3& n, const Vector2& uv) {
    mesh->vertices.push_back(p);
    mesh->normals.push_back(n);
    mesh->uv.push_back(uv);
    return static_cast<int32_t>(mesh->vertices.size() - 1);
  }
  void Triangle(int32_t a, int32_t b, int32_t c, const Vector3& outward) {
    const auto& v = mesh->vertices;
    Vector3 pa = v[static_cast<size_t>(a)], pb = v[static_cast<size_t>(b)], pc = v[static_cast<size_t>(c)];
    Vector3 n = Vector3::Cross(pb - pa, pc - pa);
    // The vertices stay, only the triangle is dropped. The test is on absolute size, so
    // right-angled triangles with sides under about 0.0003 units vanish as well.
    if (n.sqrMagnitude() < 1e-14f) return;  // collapsed at a pole
    // Swapping two corners reverses the facing. For corners (0,0,0), (1,0,0), (0,0,1) the cross
    // product is (0,-1,0), so an upward hint swaps them.
    if (Vector3::Dot(n, outward) < 0) std::swap(b, c);
    mesh->triangles.insert(mesh->triangles.end(), {a, b, c});
  }
  // Corners must follow the outline in order, either way round. The halves are tested separately,
  // so a quad pinched to a point at one end keeps its other triangle.
  void Quad(int32_t a, int32_t b, int32_t c, int32_t d, const Vector3& outward) {
    Triangle(a, b, c, outward);
    Triangle(a, c, d, outward);
  }
  std::shared_ptr<Mesh> Done(const char* name, bool solid = true) {
    mesh->name = name;
    mesh->solid = solid;
    mesh->MarkModified();
    return mesh;
  }
};

// Rows of a lathe (a surface of revolution about y): each row is a ring at height y with
// radius r and normal direction (nr outward, ny up) per ring.
struct Ring {
  float y, r, nr, ny, v;
};

void Lathe(Builder& b, const std::vector<Ring>& rings, int segments) {
  std::vector<int32_t> prev;
  for (size_t i = 0; i < rings.size(); ++i) {
    const Ring& ring = rings[i];
    std::vector<int32_t> row;
    // One vertex more than there are segments: the last repeats the first position with u = 1
    // instead of 0, so the texture does not run backwards across the seam.
    for (int j = 0; j <= segments; ++j) {
      float u = static_cast<float>(j) / static_cast<float>(segments);
      float phi = u * 2.0f * kPi;
      float c = std::cos(phi), s = std::sin(phi);
      Vector3 p{ring.r * c, ring.y, ring.r * s};
      Vector3 n = Vector3{ring.nr * c, ring.ny, ring.nr * s}.normalized();
      row.push_back(b.Vertex(p, n, {u, ring.v}));
    }
    if (!prev.empty()) {
      for (int j = 0; j < segments; ++j) {
        size_t k = static_cast<size_t>(j);
        const auto& va = b.mesh->normals;
        // Normals from opposite corners add up to roughly the quad's facing, so rings may be
        // listed upward or downward.
        Vector3 hint = va[static_cast<size_t>(prev[k])] + va[static_cast<size_t>(row[k + 1])];
        b.Quad(prev[k], prev[k + 1], row[k + 1], row[k], hint);
      }
    }
    prev = std::move(row);
  }
}

// The cap has its own vertices with a flat normal, which keeps the rim a hard edge against the
// side. ny is 1 or -1 and, passed on as the hint, also decides the winding.
void Cap(Builder& b, float y, float radius, int segments, float ny) {
  Vector3 n{0, ny, 0};
  int32_t centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
  std::vector<int32_t> rim;
  for (int j = 0; j <= segments; ++j) {
    float phi = static_cast<float>(j) / static_cast<float>(segments) * 2.0f * kPi;
    float c = std::cos(phi), s = std::sin(phi);
    rim.push_back(b.Vertex({radius * c, y, radius * s}, n, {0.5f + 0.5f * c, 0.5f + 0.5f * s}));
  }
  for (int j = 0; j < segments; ++j) b.Triangle(centre, rim[static_cast<size_t>(j)], rim[static_cast<size_t>(j + 1)], n);
}

int AtLeast(int v, int lo) { return v < lo ? lo : v; }

}  // namespace

// Name, solid flag, lower details and a pending fill function are kept.
void Mesh::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  triangles.clear();
  clusters.clear();
  MarkModified();
}

void Mesh::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = Bounds();
    return;
  }
  Vector3 mn = vertices[0], mx = vertices[0];
  for (const Vector3& v : vertices) {
    mn = {std::min(mn.x, v.x), std::min(mn.y, v.y), std::min(mn.z, v.z)};
    mx = {std::max(mx.x, v.x), std::max(mx.y, v.y), std::max(mx.z, v.z)};
  }
  bounds_ = Bounds::FromMinMax(mn, mx);
}

// The cross product's length is twice the triangle's area, so larger triangles weigh more in a
// shared vertex's normal. Vertices doubled at a seam are not joined, and each side gets its own
// result.
void Mesh::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3::zero());
  size_t n = vertices.size();
  for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
    auto a = static_cast<size_t>(triangles[t]), b = static_cast<size_t>(triangles[t + 1]),
         c = static_cast<size_t>(triangles[t + 2]);
    // A negative index becomes a huge value in the cast, so this one test rejects it too.
    if (a >= n || b >= n || c >= n) continue;
    Vector3 f = Vector3::Cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
    normals[a] += f;
    normals[b] += f;
    normals[c] += f;
  }
  for (Vector3& v : normals) v = v.normalized();
  // Only the version moves on. The bounds are not refreshed, so a caller that also moved vertices
  // needs MarkModified.
  ++version_;
}

void Mesh::MarkModified() {
  RecalculateBounds();
  ++version_;
}

std::shared_ptr<Mesh> Mesh::Deferred(std::string name, std::function<void(Mesh&)> fill) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = std::move(name);
  mesh->fill_ = std::move(fill);
  return mesh;
}

void Mesh::Realize() {
  if (!fill_) return;
  // The function is taken out before it runs, so it runs once and a Realize call from inside it
  // returns at once. The explicit null matters because a moved-from std::function has no specified
  // content.
  auto fill = std::move(fill_);
  fill_ = nullptr;
  fill(*this);
  MarkModified();
}

// Holds at most one mesh per distance, nearest first. An entry with exactly the same distance is
// removed before the checks, so passing null deletes a level: with levels at 20 and 50, null at 20
// leaves just 50.
void Mesh::SetLowerDetail(std::shared_ptr<Mesh> mesh, float fromDistance) {
  auto same = [&](const LowerDetail& d) { return d.fromDistance == fromDistance; };
  lowerDetails_.erase(std::remove_if(lowerDetails_.begin(), lowerDetails_.end(), same), lowerDetails_.end());
  if (!mesh || mesh.get() == this) return;
  lowerDetails_.push_back({std::move(mesh), fromDistance});
  std::sort(lowerDetails_.begin(), lowerDetails_.end(),
            [](const LowerDetail& a, const LowerDetail& b) { return a.fromDistance < b.fromDistance; });
}

// Returns the first problem found, or an empty string when the mesh is consistent.
std::string Mesh::Validate() const {
  if (triangles.size() % 3 != 0)
    return "triangle list has " + std::to_string(triangles.size()) + " indices, not a multiple of 3";
  for (size_t i = 0; i < triangles.size(); ++i)
    if (triangles[i] < 0 || static_cast<size_t>(triangles[i]) >= vertices.size())
      return "triangle index " + std::to_string(triangles[i]) + " at " + std::to_string(i) + " is outside the " +
             std::to_string(vertices.size()) + " vertices";
  auto check = [&](size_t count, const char* what) -> std::string {
    // An empty array means the attribute is not supplied; otherwise it needs one entry per vertex.
    if (count != 0 && count != vertices.size())
      return std::string(what) + " has " + std::to_string(count) + " entries for " + std::to_string(vertices.size()) +
             " vertices";
    return {};
  };
  auto wholeTriangles = [&](int first, int count) {
    // The signs are tested before the casts, since a negative number would turn into a huge one.
    // Adding as size_t avoids overflowing int.
    return first >= 0 && count >= 0 && first % 3 == 0 && count % 3 == 0 &&
           static_cast<size_t>(first) + static_cast<size_t>(count) <= triangles.size();
  };
  for (const Cluster& c : clusters) {
    if (!wholeTriangles(c.firstIndex, c.indexCount))
      return "cluster of indices " + std::to_string(c.firstIndex) + " + " + std::to_string(c.indexCount) +
             " is not whole triangles of the " + std::to_string(triangles.size()) + " indices";
    // A coarse count of 0 means the cluster has no coarse stretch, and its first index is then
    // ignored.
    if (c.coarseIndexCount != 0 && !wholeTriangles(c.coarseFirstIndex, c.coarseIndexCount))
      return "coarse stretch of indices " + std::to_string(c.coarseFirstIndex) + " + " +
             std::to_string(c.coarseIndexCount) + " is not whole triangles of the " + std::to_string(triangles.size()) +
             " indices";
  }
  if (auto e = check(normals.size(), "normals"); !e.empty()) return e;
  if (auto e = check(uv.size(), "uv"); !e.empty()) return e;
  return check(colors.size(), "colors");
}

std::shared_ptr<Mesh> Mesh::Box(const Vector3& size) {
  Builder b;
  Vector3 h = size * 0.5f;
  const Vector3 normals[6] = {Vector3::right(), Vector3::left(), Vector3::up(), Vector3::down(), Vector3::forward(), Vector3::back()};
  for (const Vector3& n : normals) {
    // Picks an axis that lies in the face, since a cross product with a parallel one would be
    // zero. Each face gets four vertices of its own, 24 in all, so the edges stay sharp.
    Vector3 v = std::fabs(n.y) > 0.5f ? Vector3::forward() : Vector3::up();
    Vector3 u = Vector3::Cross(n, v);
    // For size (2, 4, 6) and the right face, the centre is (1, 0, 0) and the half edges are (0, 0,
    // 3) and (0, 2, 0).
    Vector3 c = Vector3::Scale(n, h);
    Vector3 uh = Vector3::Scale(u, h), vh = Vector3::Scale(v, h);
    int32_t p0 = b.Vertex(c - uh - vh, n, {0, 0});
    int32_t p1 = b.Vertex(c - uh + vh, n, {0, 1});
    int32_t p2 = b.Vertex(c + uh + vh, n, {1, 1});
    int32_t p3 = b.Vertex(c + uh - vh, n, {1, 0});
    b.Quad(p0, p1, p2, p3, n);
  }
  return b.Done("Box");
}

std::shared_ptr<Mesh> Mesh::Sphere(float radius, int longitudeSegments, int latitudeRings) {
  Builder b;
  int segs = AtLeast(longitudeSegments, 3), rings = AtLeast(latitudeRings, 2);
  std::vector<Ring> rows;
  for (int i = 0; i <= rings; ++i) {
    // The angle runs from the top pole to the bottom one. Both pole rings shrink to a point, where
    // Triangle drops the collapsed halves of the quads.
    float theta = static_cast<float>(i) / static_cast<float>(rings) * kPi;
    float s = std::sin(theta), c = std::cos(theta);
    rows.push_back({radius * c, radius * s, s, c, 1.0f - static_cast<float>(i) / static_cast<float>(rings)});
  }
  Lathe(b, rows, segs);
  return b.Done("Sphere");
}

std::shared_ptr<Mesh> Mesh::Cylinder(float radius, float height, int segments) {
  Builder b;
  int segs = AtLeast(segments, 3);
  float h = height * 0.5f;
  // Both rings have level normals, so the side is shaded as round while the caps remain flat.
  Lathe(b, {{h, radius, 1, 0, 1}, {-h, radius, 1, 0, 0}}, segs);
  Cap(b, h, radius, segs, 1);
  Cap(b, -h, radius, segs, -1);
  return b.Done("Cylinder");
}

std::shared_ptr<Mesh> Mesh::Capsule(float radius, float height, int segments, int capRings) {
  Builder b;
  int segs = AtLeast(segments, 3), cap = AtLeast(capRings, 1);
  // The height includes both round ends: height 2 and radius 0.5 leave a straight half of 0.5.
  // Below twice the radius this is 0 and the shape becomes a sphere, taller than asked.
  float half = std::max(0.0f, height * 0.5f - radius);
  float total = 2.0f * (half + radius);
  std::vector<Ring> rows;
  auto add = [&](float theta, float offset) {
    float s = std::sin(theta), c = std::cos(theta);
    float y = radius * c + offset;
    rows.push_back({y, radius * s, s, c, total > 0 ? (y + half + radius) / total : 0.5f});
  };
  for (int i = 0; i <= cap; ++i) add(static_cast<float>(i) / static_cast<float>(cap) * kPi * 0.5f, half);
  // The widest ring is added twice, at half and at -half, and Lathe's quads between the two form
  // the straight side. With half at 0 they coincide and those quads are dropped.
  for (int i = 0; i <= cap; ++i) add(kPi * 0.5f + static_cast<float>(i) / static_cast<float>(cap) * kPi * 0.5f, -half);
  Lathe(b, rows, segs);
  return b.Done("Capsule");
}

std::shared_ptr<Mesh> Mesh::Torus(float radius, float tube, int segments, int sides) {
  Builder b;
  int segs = AtLeast(segments, 3), round = AtLeast(sides, 3);
  std::vector<Ring> rows;
  // The last ring repeats the first with v = 1, closing the tube. On the inner side the cosine is
  // negative, which turns the normals towards the axis.
  for (int i = 0; i <= round; ++i) {
    float theta = static_cast<float>(i) / static_cast<float>(round) * 2.0f * kPi;
    float s = std::sin(theta), c = std::cos(theta);
    rows.push_back({tube * s, radius + tube * c, c, s, static_cast<float>(i) / static_cast<float>(round)});
  }
  Lathe(b, rows, segs);
  return b.Done("Torus");
}

std::shared_ptr<Mesh> Mesh::Plane(float width, float depth, int xSegments, int zSegments) {
  Builder b;
  int nx = AtLeast(xSegments, 1), nz = AtLeast(zSegments, 1);
  std::vector<int32_t> idx;
  for (int k = 0; k <= nz; ++k)
    for (int i = 0; i <= nx; ++i) {
      float u = static_cast<float>(i) / static_cast<float>(nx), v = static_cast<float>(k) / static_cast<float>(nz);
      idx.push_back(b.Vertex({(u - 0.5f) * width, 0, (v - 0.5f) * depth}, Vector3::up(), {u, v}));
    }
  // Each row has nx + 1 vertices: with nx = 2, column 1 of row 2 is entry 7.
  auto at = [&](int i, int k) { return idx[static_cast<size_t>(k * (nx + 1) + i)]; };
  for (int k = 0; k < nz; ++k)
    for (int i = 0; i < nx; ++i) b.Quad(at(i, k), at(i, k + 1), at(i + 1, k + 1), at(i + 1, k), Vector3::up());
  return b.Done("Plane", false);  // seen from below too (a sheet, a floor seen through)
}

}  // namespace engine
