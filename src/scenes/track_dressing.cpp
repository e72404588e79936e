#include "scenes/track_dressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

namespace {

struct Merged {
  std::shared_ptr<Material> material;
  std::shared_ptr<Mesh> mesh;
};

bool Transparent(const Material& m) {
  return m.renderQueue > 2500 || m.shader.find("Transparent") != std::string::npos;
}

float Determinant3(const engine::Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

// The part's vertices into `into`, its triangles onto `triangles` (into's own list, or a
// coarse stretch kept apart until the clusters are all in).
void Append(Mesh& into, const Mesh& part, const engine::Matrix4x4& toWorld, const Color& tint,
            std::vector<int32_t>& triangles) {
  int base = into.vertexCount();
  engine::Matrix4x4 normals = toWorld.inverse().transpose();
  for (int i = 0; i < part.vertexCount(); ++i) {
    size_t k = static_cast<size_t>(i);
    into.vertices.push_back(toWorld.MultiplyPoint3x4(part.vertices[k]));
    Vector3 n = part.normals.empty() ? Vector3::up() : normals.MultiplyVector(part.normals[k]).normalized();
    into.normals.push_back(n);
    into.uv.push_back(part.uv.empty() ? engine::Vector2{0, 0} : part.uv[k]);
    Color c = part.colors.empty() ? Color::white() : part.colors[k];
    into.colors.push_back({c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a});
  }
  bool mirrored = Determinant3(toWorld) < 0;
  for (size_t t = 0; t + 2 < part.triangles.size(); t += 3) {
    triangles.push_back(base + part.triangles[t]);
    triangles.push_back(base + part.triangles[t + (mirrored ? 2 : 1)]);
    triangles.push_back(base + part.triangles[t + (mirrored ? 1 : 2)]);
  }
}

// One prop's mesh as it goes into a merged one.
struct MergedPart {
  std::shared_ptr<Mesh> mesh;
  engine::Matrix4x4 toWorld;
  Color tint;
  Vector3 at;  // its middle in the world
  Mesh::LowerDetail standIn;  // the mesh's first coarser stand-in, if it has one
};

std::pair<int, int> ClusterOf(const Vector3& at) {
  return {static_cast<int>(std::floor(at.x / kDressingClusterMetres)),
          static_cast<int>(std::floor(at.z / kDressingClusterMetres))};
}

// The parts into `into`, a cluster of triangles per small square of the cell, so the drawer
// can leave out what is behind the camera or out of the shadow's reach. A cluster with props
// that have stand-ins gets a coarse stretch: the stand-ins in their place and the other props
// as they are. The coarse stretches follow all the clusters, so neighbours join in one run.
void AppendInClusters(Mesh& into, std::vector<MergedPart> parts) {
  std::stable_sort(parts.begin(), parts.end(),
                   [](const MergedPart& a, const MergedPart& b) { return ClusterOf(a.at) < ClusterOf(b.at); });
  std::vector<std::pair<size_t, std::vector<int32_t>>> coarse;  // cluster, its coarse stretch
  for (size_t i = 0; i < parts.size();) {
    size_t end = i;
    int firstIndex = static_cast<int>(into.triangles.size());
    int firstVertex = into.vertexCount();
    std::vector<int32_t> coarseTriangles;
    float coarseFrom = 1e30f;
    while (end < parts.size() && ClusterOf(parts[end].at) == ClusterOf(parts[i].at)) {
      const MergedPart& part = parts[end];
      part.mesh->Realize();
      size_t partFirst = into.triangles.size();
      Append(into, *part.mesh, part.toWorld, part.tint, into.triangles);
      if (part.standIn.mesh) {
        part.standIn.mesh->Realize();
        Append(into, *part.standIn.mesh, part.toWorld, part.tint, coarseTriangles);
        coarseFrom = std::min(coarseFrom, part.standIn.fromDistance);
      } else {
        coarseTriangles.insert(coarseTriangles.end(), into.triangles.begin() + static_cast<std::ptrdiff_t>(partFirst),
                               into.triangles.end());
      }
      ++end;
    }
    i = end;
    if (into.vertexCount() == firstVertex) continue;
    Vector3 lo = into.vertices[static_cast<size_t>(firstVertex)], hi = lo;
    for (size_t v = static_cast<size_t>(firstVertex); v < into.vertices.size(); ++v) {
      const Vector3& p = into.vertices[v];
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    engine::Mesh::Cluster cluster{firstIndex, static_cast<int>(into.triangles.size()) - firstIndex,
                                  engine::Bounds::FromMinMax(lo, hi)};
    if (coarseFrom < 1e30f) {
      cluster.coarseFrom = coarseFrom;
      coarse.emplace_back(into.clusters.size(), std::move(coarseTriangles));
    }
    into.clusters.push_back(cluster);
  }
  for (auto& [index, triangles] : coarse) {
    engine::Mesh::Cluster& c = into.clusters[index];
    c.coarseFirstIndex = static_cast<int>(into.triangles.size());
    c.coarseIndexCount = static_cast<int>(triangles.size());
    into.triangles.insert(into.triangles.end(), triangles.begin(), triangles.end());
  }
}

std::vector<Merged> Merge(const std::vector<engine::MeshRenderer*>& renderers) {
  // Plain-coloured materials merge into one white material with the colour in the vertices.
  static std::shared_ptr<Material> plain = Material::Create("Standard", Color::white());
  // Solids and the rest apart: the drawer leaves out a solid's back faces (Mesh::solid).
  using Key = std::tuple<const Material*, int, int, bool>;
  std::map<Key, std::pair<std::shared_ptr<Material>, std::vector<MergedPart>>> groups;
  for (engine::MeshRenderer* r : renderers) {
    std::shared_ptr<Mesh> mesh = r->gameObject().GetComponent<engine::MeshFilter>()->sharedMesh;
    std::shared_ptr<Material> m = r->sharedMaterial();
    engine::Matrix4x4 toWorld = r->localToWorldMatrix();
    Vector3 at = toWorld.MultiplyPoint3x4(mesh->bounds().center);
    bool vertexColoured = m->GetFloat("_ModelSurface") > 0.5f || m->mainTexture;
    std::shared_ptr<Material> target = vertexColoured ? m : plain;
    Mesh::LowerDetail standIn = mesh->lowerDetails().empty() ? Mesh::LowerDetail{} : mesh->lowerDetails().front();
    bool solid = mesh->solid && (!standIn.mesh || standIn.mesh->solid);
    Key key{target.get(), static_cast<int>(std::floor(at.x / kDressingCellMetres)),
            static_cast<int>(std::floor(at.z / kDressingCellMetres)), solid};
    auto& group = groups[key];
    group.first = target;
    group.second.push_back({std::move(mesh), toWorld, vertexColoured ? Color::white() : m->color, at, std::move(standIn)});
  }
  // The merged arrays are made when first drawn: a headless race never holds them.
  std::vector<Merged> out;
  for (auto& [key, group] : groups) {
    auto mesh = Mesh::Deferred("dressing", [parts = std::move(group.second)](Mesh& into) { AppendInClusters(into, parts); });
    mesh->solid = std::get<3>(key);
    out.push_back({group.first, std::move(mesh)});
  }
  return out;
}

}  // namespace

int BatchTrackDressing(GameObject& track) {
  std::vector<engine::MeshRenderer*> renderers;
  for (const char* group : {"Scenery", "Obstacles", kStartPropsGroup}) {
    engine::Transform* t = track.transform().Find(group);
    if (!t) continue;
    for (engine::MeshRenderer* r : t->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true)) {
      if (!r->enabled() || !r->mesh() || !r->sharedMaterial() || Transparent(*r->sharedMaterial())) continue;
      renderers.push_back(r);
    }
  }
  if (renderers.empty()) return 0;
  // The same track merges to the same meshes every time it is built.
  static std::map<std::pair<std::string, size_t>, std::vector<Merged>> kept;
  auto& merged = kept[{track.name(), renderers.size()}];
  if (merged.empty()) merged = Merge(renderers);
  for (engine::MeshRenderer* r : renderers) r->SetEnabled(false);
  GameObject& dressing = GameObject::Create("Dressing", &track.transform());
  for (size_t i = 0; i < merged.size(); ++i) {
    GameObject& o = GameObject::Create("Dressing " + std::to_string(i), &dressing.transform());
    engine::AddMeshRenderer(o, merged[i].mesh, merged[i].material);
    o.layer = kDetailLayer;
  }
  return static_cast<int>(merged.size());
}

}  // namespace game
