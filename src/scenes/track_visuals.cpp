/*
 * Turns track data into what a race shows: road and terrain meshes filled in late, themed props,
 * the mini-map and level cameras, and the sky, fog and ground tint. A prop takes its shape from
 * the shared props model when that has a node for its kind, and is otherwise put together from
 * scaled unit shapes. Materials, unit meshes and model looks sit in function-local caches, so
 * scenes share them. The ground material is one of these, so the theme applied last tints all
 * terrain, whichever scene attached it.
 */
#include "scenes/track_visuals.h"

#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model_asset.h"
#include "platform/render/render_settings.h"
#include "scenes/sky_library.h"
#include "platform/render/renderer.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vector3;

namespace {

// One material per colour, shared by every prop that uses it.
std::shared_ptr<Material> Paint(const Color& c, bool transparent = false) {
  // Weak pointers: a paint lives as long as some prop holds it, and the next request after that
  // makes a new one under the same key. The transparent flag is part of the key because one colour
  // may be wanted both ways.
  static std::map<std::tuple<float, float, float, float, bool>, std::weak_ptr<Material>> cache;
  auto key = std::make_tuple(c.r, c.g, c.b, c.a, transparent);
  if (auto m = cache[key].lock()) return m;
  auto m = Material::Create(transparent ? "Transparent" : "Standard", c);
  if (transparent) m->renderQueue = 3000;
  cache[key] = m;
  return m;
}

// The road and the terrain: vertex colours with a grain the drawer adds from the world
// position (asphalt, ground patches), shared by every piece. The terrain's tint follows the
// theme of the track being raced (ApplyTrackLook).
std::shared_ptr<Material> SurfaceMaterial(float detail) {
  // Strong pointers here, unlike Paint: a surface material outlives the scenes using it, so a tint
  // set before any terrain is attached is still there afterwards.
  static std::map<float, std::shared_ptr<Material>> cache;
  auto& m = cache[detail];
  if (!m) {
    m = Material::Create("VertexColor", Color::white());
    m->SetFloat("_Detail", detail);
  }
  return m;
}
// Each value is both the cache key and the _Detail setting. They must differ, or road and ground
// would share one material and the theme's ground tint would colour the asphalt too.
constexpr float kAsphalt = 1, kGround = 2;

// Unit shapes, shared, scaled by the part that shows them.
std::shared_ptr<Mesh> Unit(const std::string& shape) {
  // Each shape measures 1 along every axis, so a part's local scale is simply its size. Any name
  // other than box or sphere gives the cylinder.
  static std::map<std::string, std::weak_ptr<Mesh>> cache;
  if (auto m = cache[shape].lock()) return m;
  std::shared_ptr<Mesh> m;
  if (shape == "box") m = Mesh::Box({1, 1, 1});
  else if (shape == "sphere") m = Mesh::Sphere(0.5f, 12, 8);
  else m = Mesh::Cylinder(0.5f, 1.0f, 10);
  cache[shape] = m;
  return m;
}

// A coloured shape of `size` whose bottom sits `lift` above the prop's position.
void Part(GameObject& prop, const char* name, const std::string& shape, const Vector3& size, float lift,
          const Color& c, const Vector3& offset = {}) {
  GameObject& part = GameObject::Create(name, &prop.transform());
  // Unit shapes are centred on their origin, hence the half height: size.y 2 with lift 1 puts the
  // centre at 2 and the bottom at 1.
  part.transform().SetLocalPosition(offset + Vector3{0, lift + size.y * 0.5f, 0});
  part.transform().SetLocalScale(size);
  engine::AddMeshRenderer(part, Unit(shape), Paint(c));
}

struct Palette {
  Color foliage, trunk, rock, wall, roof, accent;
};

// The braces follow Palette's field order: foliage, trunk, rock, wall, roof, accent. A theme not
// named here gets the last palette, which is also what meadow uses.
Palette PaletteOf(const std::string& theme) {
  if (theme == "autumn") return {{0.78f, 0.42f, 0.12f}, {0.35f, 0.24f, 0.14f}, {0.5f, 0.46f, 0.4f}, {0.8f, 0.72f, 0.6f}, {0.45f, 0.2f, 0.15f}, {0.9f, 0.6f, 0.1f}};
  if (theme == "dusk") return {{0.12f, 0.3f, 0.22f}, {0.25f, 0.18f, 0.12f}, {0.35f, 0.35f, 0.4f}, {0.4f, 0.4f, 0.5f}, {0.2f, 0.2f, 0.3f}, {1.0f, 0.85f, 0.5f}};
  if (theme == "coast") return {{0.2f, 0.6f, 0.25f}, {0.55f, 0.42f, 0.28f}, {0.7f, 0.66f, 0.55f}, {0.95f, 0.95f, 0.92f}, {0.2f, 0.4f, 0.7f}, {0.95f, 0.5f, 0.2f}};
  if (theme == "canyon") return {{0.45f, 0.55f, 0.25f}, {0.4f, 0.3f, 0.2f}, {0.72f, 0.42f, 0.25f}, {0.8f, 0.6f, 0.45f}, {0.6f, 0.3f, 0.2f}, {0.6f, 0.45f, 0.25f}};
  if (theme == "alpine") return {{0.12f, 0.35f, 0.2f}, {0.3f, 0.2f, 0.12f}, {0.6f, 0.6f, 0.62f}, {0.55f, 0.38f, 0.22f}, {0.3f, 0.15f, 0.1f}, {0.95f, 0.97f, 1.0f}};
  if (theme == "forest") return {{0.1f, 0.4f, 0.15f}, {0.32f, 0.22f, 0.12f}, {0.45f, 0.45f, 0.42f}, {0.6f, 0.5f, 0.35f}, {0.35f, 0.25f, 0.2f}, {0.55f, 0.35f, 0.2f}};
  return {{0.25f, 0.55f, 0.2f}, {0.4f, 0.28f, 0.16f}, {0.55f, 0.53f, 0.5f}, {0.9f, 0.88f, 0.8f}, {0.65f, 0.2f, 0.15f}, {0.9f, 0.8f, 0.3f}};
}

}  // namespace

namespace {

// What a cluster's triangles (both stretches) span.
engine::Bounds BoundsOfStretches(const Mesh& mesh, const TrackMeshCluster& c) {
  // Starts inside out so that the first vertex sets both corners. A cluster without triangles
  // would leave it that way, so the return gives default bounds instead.
  Vector3 lo{1e30f, 1e30f, 1e30f}, hi{-1e30f, -1e30f, -1e30f};
  auto take = [&](int first, int count) {
    for (int i = first; i < first + count; ++i) {
      const Vector3& p = mesh.vertices[static_cast<size_t>(mesh.triangles[static_cast<size_t>(i)])];
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
  };
  take(c.firstIndex, c.indexCount);
  take(c.coarseFirstIndex, c.coarseIndexCount);
  return c.indexCount + c.coarseIndexCount > 0 ? engine::Bounds::FromMinMax(lo, hi) : engine::Bounds();
}

}  // namespace

// The builder runs when the mesh's arrays are asked for, not here, and its collision half is
// thrown away. The name is passed separately because AttachTrackMesh reads it before the arrays
// exist.
std::shared_ptr<Mesh> DeferredTrackMesh(std::string name, std::function<TrackMeshPiece()> make) {
  return Mesh::Deferred(std::move(name), [make = std::move(make)](Mesh& mesh) {
    TrackMeshData data = make().draw;
    mesh.vertices = std::move(data.vertices);
    mesh.colors = std::move(data.colors);
    mesh.uv = std::move(data.uv);
    mesh.triangles = std::move(data.triangles);
    mesh.RecalculateNormals();
    // Has to come after the vertices and triangles are moved in, since the bounds are measured
    // from the mesh. The index ranges stay right because the triangle list is taken over in its
    // original order.
    for (const TrackMeshCluster& c : data.clusters) {
      mesh.clusters.push_back({c.firstIndex, c.indexCount, BoundsOfStretches(mesh, c), c.coarseFirstIndex,
                               c.coarseIndexCount, data.coarseFromMetres});
    }
  });
}

void AttachTrackMesh(GameObject& o, std::shared_ptr<Mesh> mesh) {
  // The name's prefix picks the surface: BuildTerrainPiece starts its names with "terrain", road
  // pieces start theirs with the course name. Read it before the next line moves the mesh away.
  const bool ground = mesh->name.rfind("terrain", 0) == 0;
  auto& r = engine::AddMeshRenderer(o, std::move(mesh), SurfaceMaterial(ground ? kGround : kAsphalt));
  r.shadowCastingMode = engine::ShadowCastingMode::Off;
}

namespace {

Color Scaled(const Color& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// The props model's materials in the theme's colours, one look per theme.
const engine::ModelLook& ThemeLook(const std::string& theme, bool snow) {
  // Built once per theme and snow flag, then handed out by reference, which map nodes keep valid.
  // Whether a look has the far model is therefore settled on the first call for its key.
  static std::map<std::string, engine::ModelLook> looks;
  std::string key = theme + (snow ? "/snow" : "");
  auto it = looks.find(key);
  if (it != looks.end()) return it->second;
  Palette p = PaletteOf(theme);
  // Snow replaces just the foliage colour. The darker foliage is then scaled by 0.9 rather than
  // 0.72, so red goes from 0.93 to about 0.84 and the shaded parts still read as white.
  Color foliage = snow ? Color{0.93f, 0.95f, 1.0f} : p.foliage;
  engine::ModelLook look{{{"Foliage", foliage},
                          {"FoliageDark", Scaled(foliage, snow ? 0.9f : 0.72f)},
                          {"Trunk", p.trunk},
                          {"Rock", p.rock},
                          {"RockDark", Scaled(p.rock, 0.78f)},
                          {"Wall", p.wall},
                          {"Roof", p.roof},
                          {"Accent", p.accent}}};
  if (auto far = engine::SharedModel(kFarPropsModel)) look.lowerDetails.push_back({far, kFarPropsFrom});
  return looks.emplace(key, std::move(look)).first->second;
}

}  // namespace

// An empty result means no model node, which sends water to BoxPropLook. Snowbank and buoy borrow
// another kind's shape; every other kind is its own node name.
std::string PropModelNode(const std::string& kind) {
  if (kind == "water") return "";
  if (kind == "snowbank") return "bush";
  if (kind == "buoy") return "barrel";
  return kind;
}

// Falls through to the box look in three cases: the kind has no node name, the props model is not
// available, or the model lacks that node.
void AttachPropLook(GameObject& o, const std::string& kind, const Vector3& s, const std::string& theme) {
  std::string shape = PropModelNode(kind);
  if (!shape.empty())
    if (auto props = engine::SharedModel(kPropsModel))
      if (int node = props->NodeIndex(shape); node >= 0) {
        GameObject& look = engine::InstantiateModelNode(*props, node, &o.transform(), ThemeLook(theme, kind == "snowbank"));
        // The scale goes on the child, so the prop's own transform stays as the caller set it.
        look.transform().SetLocalScale(s);
        return;
      }
  BoxPropLook(o, kind, s, theme);
}

// Here s is the prop's nominal size and the parts are fractions of it, which may overlap or stick
// out a little. With s.y 10 a tree's trunk is 4.5 tall and its crown spans 4.05 to 11.2; a palm's
// crown spans 6.75 to 10.
void BoxPropLook(GameObject& o, const std::string& kind, const Vector3& s, const std::string& theme) {
  Palette p = PaletteOf(theme);
  if (kind == "tree" || kind == "palm") {
    float trunk = kind == "palm" ? 0.75f : 0.45f;
    Part(o, "Trunk", "cylinder", {s.x * 0.15f, s.y * trunk, s.z * 0.15f}, 0, p.trunk);
    Part(o, "Crown", "sphere", {s.x, s.y * (1 - trunk) * 1.3f, s.z}, s.y * trunk * 0.9f, p.foliage);
  } else if (kind == "pine") {
    Part(o, "Trunk", "cylinder", {s.x * 0.12f, s.y * 0.3f, s.z * 0.12f}, 0, p.trunk);
    // The two crowns overlap so no gap shows: with s.y 10 the lower spans 2 to 6.5 and the upper
    // 5.5 to 9.5.
    Part(o, "Lower", "sphere", {s.x, s.y * 0.45f, s.z}, s.y * 0.2f, p.foliage);
    Part(o, "Upper", "sphere", {s.x * 0.6f, s.y * 0.4f, s.z * 0.6f}, s.y * 0.55f, p.foliage);
  } else if (kind == "bush" || kind == "snowbank") {
    // The negative lift sinks the sphere, so it meets the ground in a broad ring instead of
    // touching at one point.
    Part(o, "Body", "sphere", s, -s.y * 0.15f, kind == "bush" ? p.foliage : Color{0.95f, 0.97f, 1.0f});
  } else if (kind == "rock" || kind == "mesa") {
    Part(o, "Body", "sphere", {s.x, s.y * 1.2f, s.z}, -s.y * 0.25f, p.rock);
  } else if (kind == "cactus") {
    Part(o, "Body", "cylinder", {s.x * 0.5f, s.y, s.z * 0.5f}, 0, p.foliage);
    Part(o, "Arm", "cylinder", {s.x * 0.3f, s.y * 0.35f, s.z * 0.3f}, s.y * 0.4f, p.foliage, {s.x * 0.5f, 0, 0});
  } else if (kind == "house" || kind == "chalet") {
    Part(o, "Walls", "box", {s.x, s.y * 0.6f, s.z}, 0, p.wall);
    Part(o, "Roof", "box", {s.x * 1.08f, s.y * 0.4f, s.z * 0.7f}, s.y * 0.6f, p.roof);
  } else if (kind == "grandstand") {
    // The parts stack by height: stand up to 0.7 of s.y, crowd from 0.7 to 0.9, roof from 0.9 to
    // 1.
    Part(o, "Stand", "box", {s.x, s.y * 0.7f, s.z}, 0, p.wall);
    Part(o, "Roof", "box", {s.x * 1.05f, s.y * 0.1f, s.z * 1.2f}, s.y * 0.9f, p.roof);
    Part(o, "Crowd", "box", {s.x * 0.95f, s.y * 0.2f, s.z * 0.6f}, s.y * 0.7f, p.accent, {0, 0, -s.z * 0.1f});
  } else if (kind == "lamp") {
    Part(o, "Post", "cylinder", {s.x * 0.4f, s.y, s.z * 0.4f}, 0, {0.3f, 0.3f, 0.32f});
    // Its height comes from s.x, not s.y, so the light does not stretch with a tall post.
    Part(o, "Light", "sphere", {s.x * 1.6f, s.x * 1.6f, s.z * 1.6f}, s.y, p.accent);
  } else if (kind == "haybale" || kind == "log") {
    // Built by hand because Part cannot rotate. Scale applies before the quarter turn about z, so
    // the cylinder's length is s.x and lies along x, while s.y in the x slot becomes the height: a
    // size of {2, 1, 1.2} ends up 2 long, 1 high and 1.2 deep.
    GameObject& b = GameObject::Create("Body", &o.transform());
    b.transform().SetLocalPosition({0, s.y * 0.5f, 0});
    b.transform().SetLocalEulerAngles({0, 0, 90});
    b.transform().SetLocalScale({s.y, s.x, s.z});
    engine::AddMeshRenderer(b, Unit("cylinder"), Paint(kind == "haybale" ? Color{0.85f, 0.72f, 0.35f} : p.trunk));
  } else if (kind == "tyres" || kind == "barrel" || kind == "buoy" || kind == "cone") {
    Color c = kind == "tyres" ? Color{0.1f, 0.1f, 0.1f} : kind == "barrel" ? Color{0.2f, 0.35f, 0.75f}
              : kind == "buoy" ? Color{0.95f, 0.45f, 0.1f} : Color{1.0f, 0.45f, 0.0f};
    Part(o, "Body", "cylinder", s, 0, c);
    if (kind == "cone") Part(o, "Band", "cylinder", {s.x * 0.7f, s.y * 0.15f, s.z * 0.7f}, s.y * 0.55f, Color::white());
  } else if (kind == "water") {
    GameObject& w = GameObject::Create("Surface", &o.transform());
    w.transform().SetLocalPosition({0, s.y * 0.5f, 0});
    w.transform().SetLocalScale(s);
    engine::AddMeshRenderer(w, Unit("box"), Paint({0.15f, 0.35f, 0.6f, 0.85f}, true));
  } else {  // crates, billboards and anything new: a painted box
    Part(o, "Body", "box", s, 0, kind == "crate" ? Color{0.6f, 0.45f, 0.25f} : p.accent);
  }
}

void AttachMapCamera(GameObject& o, const TrackMapCamera& map) {
  // Looks straight down, with yaw turning the map on screen. Being orthographic, its height does
  // not change the scale, but whatever is to show must lie between 1 and 2000 below it.
  o.transform().SetPosition(map.position);
  o.transform().SetRotation(engine::Quaternion::Euler(90, map.yaw, 0));
  auto& cam = o.AddComponent<engine::Camera>();
  cam.orthographic = true;
  cam.orthographicSize = map.orthographicSize;
  cam.nearClipPlane = 1;
  cam.farClipPlane = 2000;
  cam.rect = {0.76f, 0.62f, 0.22f, 0.34f};
  cam.depth = 5;
  cam.clearFlags = engine::CameraClearFlags::SolidColor;
  cam.backgroundColor = {0.1f, 0.12f, 0.1f, 1};
  // Layers are bit numbers, so each is shifted into a mask before being cleared; the other layers
  // keep their default.
  cam.cullingMask &= ~((1 << kDetailLayer) | (1 << kOffMapLayer));
}

void ToLayer(GameObject& root, int layer) {
  // Reaches just the renderers that exist now, so call it after the look is attached. Objects
  // without a renderer keep their layer.
  for (engine::MeshRenderer* r : root.GetComponentsInChildren<engine::MeshRenderer>(true))
    r->gameObject().layer = layer;
}

void ToDetailLayer(GameObject& root) { ToLayer(root, kDetailLayer); }

void ApplyTrackLook(const std::string& theme) {
  // Sky, haze and ground per theme: green meadows at noon, a warm autumn afternoon, a dusk
  // track at evening, hazy mornings on the coast and in the mountains.
  struct Look {
    const char* theme;
    int sky;
    Color ground;
    float fogStart, fogEnd;
  };
  static const Look kLooks[] = {
      {"meadow", 0, {1.0f, 1.0f, 1.0f}, 220, 1900},  {"coast", 4, {1.1f, 1.05f, 0.85f}, 180, 1700},
      {"autumn", 2, {1.15f, 0.92f, 0.7f}, 180, 1600}, {"canyon", 0, {1.45f, 0.95f, 0.62f}, 260, 2200},
      {"alpine", 4, {0.95f, 1.0f, 1.05f}, 160, 1500}, {"forest", 4, {0.78f, 0.95f, 0.78f}, 120, 1300},
      {"dusk", 2, {0.7f, 0.72f, 0.85f}, 100, 1200},
  };
  // Meadow is the fallback for an unknown theme, so it must stay first in the table.
  const Look* look = &kLooks[0];
  for (const Look& l : kLooks)
    if (theme == l.theme) look = &l;
  const auto& skies = SkyMaterials();
  // With too few skies loaded, the previous skybox and fog colour stay, while the fog distances
  // and ground tint below still change. Fog takes the sky's horizon colour so that distant ground
  // fades into it.
  if (look->sky < static_cast<int>(skies.size())) {
    const auto& sky = skies[static_cast<size_t>(look->sky)];
    engine::RenderSettings::SetSkybox(sky);
    engine::RenderSettings::SetFogColor(sky->GetColor("_HorizonColor"));
  }
  engine::RenderSettings::SetAmbientLight(kOutdoorAmbient);  // the garage's showroom may have changed it
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
  engine::RenderSettings::SetFogStartDistance(look->fogStart);
  engine::RenderSettings::SetFogEndDistance(look->fogEnd);
  // Changes the shared material itself, so it reaches terrain attached before or after this call.
  SurfaceMaterial(kGround)->color = look->ground;
}

void AttachLevelCamera(GameObject& o) {
  auto& cam = o.AddComponent<engine::Camera>();
  // Below the map camera's depth of 5, so the map inset goes on top of this view.
  cam.depth = -1;
  cam.fieldOfView = 50;
  cam.farClipPlane = 1500;
}

}  // namespace game
