#pragma once
// Small pieces the 3D passes share: view-frustum tests, mesh and material lookups.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/render/matrix4x4.h"
#include "platform/render/renderer.h"

namespace engine::draw {

// The six planes of a view-projection matrix (Gribb-Hartmann), for sphere tests.
struct Frustum {
  float planes[6][4];

  static Frustum Of(const Matrix4x4& vp) {
    Frustum f;
    for (int i = 0; i < 6; ++i) {
      int row = i / 2;
      float sign = (i % 2 == 0) ? 1.0f : -1.0f;
      float a = vp(3, 0) + sign * vp(row, 0), b = vp(3, 1) + sign * vp(row, 1), c = vp(3, 2) + sign * vp(row, 2),
            d = vp(3, 3) + sign * vp(row, 3);
      float len = std::sqrt(a * a + b * b + c * c);
      if (len < 1e-12f) len = 1;
      f.planes[i][0] = a / len, f.planes[i][1] = b / len, f.planes[i][2] = c / len, f.planes[i][3] = d / len;
    }
    return f;
  }
  bool Sees(const Vector3& c, float radius) const {
    for (const auto& p : planes)
      if (p[0] * c.x + p[1] * c.y + p[2] * c.z + p[3] < -radius) return false;
    return true;
  }
};

inline float MaxScale(const Matrix4x4& m) {
  auto column = [&](int c) { return Vector3{m(0, c), m(1, c), m(2, c)}.magnitude(); };
  return std::max({column(0), column(1), column(2)});
}

// A mesh's bounding sphere in the world, tested against a frustum.
inline bool Visible(const Frustum& f, const Mesh& mesh, const Matrix4x4& model) {
  return f.Sees(model.MultiplyPoint3x4(mesh.bounds().center), mesh.bounds().extents.magnitude() * MaxScale(model));
}

// Lower-detail meshes are chosen by how large things look: a view's distances are turned into
// those a 60-degree view kReferenceHeight pixels high would need to show the same pixel size.
inline constexpr float kReferenceHeight = 720.0f;
inline constexpr float kReferenceTanHalfFov = 0.57735027f;  // tan(30 degrees)

// Metres of reference distance per metre from `camera`, whose view is `viewHeight` pixels
// high; an orthographic view shows everything at one scale, so its `flat` distance is that.
struct DetailScale {
  float perMetre = 1;
  float flat = 0;
  float Of(float metres) const { return metres * perMetre + flat; }
};
inline DetailScale DetailScaleOf(bool orthographic, float fieldOfView, float orthographicSize, int viewHeight) {
  float pixels = kReferenceHeight / static_cast<float>(std::max(1, viewHeight));
  DetailScale s;
  if (orthographic) {
    s.perMetre = 0;
    s.flat = orthographicSize / kReferenceTanHalfFov * pixels;
  } else {
    s.perMetre = std::tan(fieldOfView * 0.5f * kDeg2Rad) / kReferenceTanHalfFov * pixels;
  }
  return s;
}

// The mesh to draw for `mesh` at `referenceDistance`: itself, or its coarsest stand-in whose
// distance has been reached (made now if it was deferred).
inline std::shared_ptr<Mesh> DetailAt(const std::shared_ptr<Mesh>& mesh, float referenceDistance) {
  const std::shared_ptr<Mesh>* chosen = &mesh;
  for (const Mesh::LowerDetail& d : mesh->lowerDetails())
    if (d.mesh && referenceDistance >= d.fromDistance) chosen = &d.mesh;
  if (chosen != &mesh) {
    (*chosen)->Realize();
    if ((*chosen)->vertices.empty()) return mesh;
  }
  return *chosen;
}

// A stretch of a mesh's triangle list: first index, index count.
using IndexRun = std::pair<int, int>;

// What of `mesh` (placed by `model`) to draw: the whole list, or of a clustered mesh only the
// clusters the frustum sees whose nearest point is within `reach` of `eye`, each by its coarse
// stretch where `detail` puts that point beyond the stretch's distance, neighbours joined into
// one run. Empty when nothing is left. `coarse` (if given) counts the coarse stretches.
inline std::vector<IndexRun> VisibleRuns(const Frustum& f, const Mesh& mesh, const Matrix4x4& model,
                                         const Vector3& eye = {}, float reach = 1e30f,
                                         const DetailScale& detail = {}, int* coarse = nullptr) {
  std::vector<IndexRun> runs;
  if (mesh.clusters.empty()) {
    runs.push_back({0, static_cast<int>(mesh.triangles.size())});
    return runs;
  }
  float scale = MaxScale(model);
  for (const Mesh::Cluster& c : mesh.clusters) {
    Vector3 centre = model.MultiplyPoint3x4(c.bounds.center);
    float radius = c.bounds.extents.magnitude() * scale;
    float nearest = Vector3::Distance(centre, eye) - radius;
    if (!f.Sees(centre, radius) || nearest > reach) continue;
    IndexRun run{c.firstIndex, c.indexCount};
    if (c.coarseIndexCount > 0 && detail.Of(std::max(0.0f, nearest)) >= c.coarseFrom) {
      run = {c.coarseFirstIndex, c.coarseIndexCount};
      if (coarse) ++*coarse;
    }
    if (!runs.empty() && runs.back().first + runs.back().second == run.first) runs.back().second += run.second;
    else runs.push_back(run);
  }
  return runs;
}

inline std::shared_ptr<Mesh> SharedMeshOf(const Renderer& r) {
  auto* f = r.gameObject().GetComponent<MeshFilter>();
  return f ? f->sharedMesh : nullptr;
}

inline bool ShaderHas(const Material& m, const char* word) { return m.shader.find(word) != std::string::npos; }

// Drawn after the opaque geometry, blended, back to front.
inline bool IsTransparent(const Material& m) {
  return m.renderQueue > 2500 || ShaderHas(m, "Transparent") || ShaderHas(m, "Fade") || ShaderHas(m, "Particles") ||
         ShaderHas(m, "Sprites");
}

}  // namespace engine::draw
