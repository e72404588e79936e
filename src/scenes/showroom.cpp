/*
 * Dresses two menu sets by changing the static render settings and the camera, then adding objects
 * to the scene. The showroom look and its light pool are separate calls, while the backdrop does
 * everything in one, from sky and lens to road, trees, bike and rider. Sky, pool mesh and glow
 * material are each made on first use and shared from then on, so a change to one shows wherever
 * it is used.
 */
#include "scenes/showroom.h"

#include <cmath>
#include <memory>

#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model_asset.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "riders/rider_gestures.h"
#include "scenes/race_scene_models.h"
#include "scenes/set_pieces.h"
#include "scenes/sky_library.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

std::shared_ptr<engine::Material> StudioSky() {
  static std::shared_ptr<engine::Material> sky = [] {
    auto m = engine::Material::Create("Skybox/Procedural", Color{0.05f, 0.055f, 0.07f, 1});
    m->name = "Showroom";
    m->SetColor("_SkyTint", Color{0.05f, 0.055f, 0.07f, 1});
    m->SetColor("_HorizonColor", Color{0.34f, 0.36f, 0.42f, 1});
    m->SetColor("_GroundColor", Color{0.12f, 0.12f, 0.13f, 1});
    m->SetFloat("_Exposure", 1.0f);
    m->SetFloat("_Clouds", 0.0f);
    return m;
  }();
  return sky;
}

// A disc whose colour fades from its centre to nothing at its rim, one mesh for every pool.
std::shared_ptr<engine::Mesh> PoolMesh() {
  static std::shared_ptr<engine::Mesh> shared = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "LightPool";
    constexpr int kRim = 32;
    const float radii[3] = {0, 0.55f, 1.0f};
    const float alphas[3] = {0.22f, 0.14f, 0.0f};
    // Vertex 0 is the centre, 1 to 32 the middle ring and 33 to 64 the rim, 65 in all. The
    // triangle indexes below rely on this order.
    for (int ring = 0; ring < 3; ++ring)
      for (int i = 0; i < (ring == 0 ? 1 : kRim); ++i) {
        float a = static_cast<float>(i) / kRim * 2.0f * engine::kPi;
        m->vertices.push_back({std::sin(a) * radii[ring], 0, std::cos(a) * radii[ring]});
        m->colors.push_back({1, 0.97f, 0.92f, alphas[ring]});
      }
    for (int i = 0; i < kRim; ++i) {
      // Wraps the last segment round to the first: for i = 31, j is 0, which closes the disc
      // without a duplicate vertex.
      int j = (i + 1) % kRim;
      m->triangles.insert(m->triangles.end(), {0, 1 + i, 1 + j});
      // Two triangles join the middle ring to the rim for each segment. For i = 0 they are 1, 33,
      // 34 and 1, 34, 2.
      m->triangles.insert(m->triangles.end(), {1 + i, 1 + kRim + i, 1 + kRim + j, 1 + i, 1 + kRim + j, 1 + j});
    }
    m->normals.assign(m->vertices.size(), Vector3::up());
    m->MarkModified();
    return m;
  }();
  return shared;
}

}  // namespace

void ApplyShowroomLook(engine::Camera& camera) {
  camera.clearFlags = engine::CameraClearFlags::Skybox;
  engine::RenderSettings::SetSkybox(StudioSky());
  // Fog is turned off explicitly because BuildMenuBackdrop turns it on through the same static
  // settings.
  engine::RenderSettings::SetFog(false);
  engine::RenderSettings::SetAmbientLight(Color{0.26f, 0.27f, 0.3f, 1});
}

GameObject& LightPool(GameObject& parent, float radius) {
  static std::shared_ptr<engine::Material> glow = [] {
    auto m = engine::Material::Create("Unlit/Transparent", Color::white());
    m->renderQueue = 2900;
    return m;
  }();
  GameObject& o = GameObject::Create("LightPool", &parent.transform());
  // Lifted slightly so that the disc does not share a plane with a floor at the parent's height,
  // which would make the two flicker.
  o.transform().SetLocalPosition({0, 0.005f, 0});
  // The mesh has a radius of 1, so the scale is the radius itself and one mesh serves pools of
  // different sizes.
  o.transform().SetLocalScale({radius, 1, radius});
  auto& r = engine::AddMeshRenderer(o, PoolMesh(), glow);
  r.shadowCastingMode = engine::ShadowCastingMode::Off;
  r.receiveShadows = false;
  return o;
}

void BuildMenuBackdrop() {
  GameObject* view = GameObject::Find("Main Camera");
  engine::Camera* found = view ? view->GetComponent<engine::Camera>() : nullptr;
  // The camera must exist before this call. Without it nothing is built, neither the set nor the
  // bike.
  if (!found) return;
  engine::Camera& camera = *found;
  // The evening sky, with the haze of the dusk track.
  const auto& skies = SkyMaterials();
  // Index 2 is the evening entry of the sky list. Fog takes that sky's horizon colour so that the
  // distant ground fades into it without a visible edge.
  if (skies.size() > 2) {
    engine::RenderSettings::SetSkybox(skies[2]);
    engine::RenderSettings::SetFogColor(skies[2]->GetColor("_HorizonColor"));
  }
  engine::RenderSettings::SetAmbientLight(kOutdoorAmbient);
  engine::RenderSettings::SetFog(true);
  engine::RenderSettings::SetFogMode(engine::FogMode::Linear);
  engine::RenderSettings::SetFogStartDistance(120);
  engine::RenderSettings::SetFogEndDistance(1400);
  camera.clearFlags = engine::CameraClearFlags::Skybox;
  camera.fieldOfView = 50;
  camera.fitAspect = 16.0f / 9.0f;  // the same framing on a squarer screen
  // A three-quarter view from the front left, the bike at the picture's left edge where the
  // menu's buttons leave it free.
  camera.transform().SetPosition({-4.2f, 1.2f, 3.6f});
  camera.transform().LookAt(Vector3{-2.0f, 0.95f, -2.2f});
  // The settings' camera-focus slider moves this focus: on the bike at first, so the road
  // and the trees far behind it go soft.
  auto& lens = camera.gameObject().AddComponent<engine::DepthOfField>();
  // The bike stands at the origin, about 5.66 from the camera: the square root of 4.2² + 1.2² +
  // 3.6². Moving the camera means changing the focus distance as well.
  lens.focusDistance = kMenuFocusDistance;
  lens.focalLength = 135;
  lens.aperture = 2;

  GameObject& set = GameObject::Create("MenuBackdrop");
  // Slabs are 0.1 thick and centred on their position, so the tops lie at -0.05 for the ground,
  // 0.01 for the road and 0.015 for the lines. Keep these apart, or the surfaces flicker.
  SetSlab(set, "Ground", {600, 0.1f, 600}, {0, -0.1f, 0}, {0.36f, 0.52f, 0.25f, 1}, 2);
  SetSlab(set, "Road", {9, 0.1f, 600}, {0, -0.04f, 0}, {0.22f, 0.22f, 0.24f, 1}, 1);
  for (float x : {-4.0f, 4.0f}) SetSlab(set, "EdgeLine", {0.2f, 0.1f, 600}, {x, -0.035f, 0}, {0.92f, 0.92f, 0.88f, 1}, 0);
  // Dashes 3 long start every 8, which leaves gaps of 5 and gives 75 dashes from -300 to 292.
  for (float z = -300; z < 300; z += 8) SetSlab(set, "Dash", {0.15f, 0.1f, 3}, {0, -0.035f, z}, {0.92f, 0.92f, 0.88f, 1}, 0);
  // Each row holds x, z and yaw.
  const float trees[][3] = {{-9, 14, 0}, {-12, 30, 40}, {8, 22, 90}, {11, 42, 200}, {-8, -6, 130}, {14, 6, 30}};
  for (const auto& t : trees) SetProp(set, "pine", {t[0], 0, t[1]}, {3.5f, 8, 3.5f}, t[2]);
  SetProp(set, "gantry", {0, 0, 26}, {13, 9, 1.2f}, 0);

  GameObject& bike = GameObject::Create("Bike", &set.transform());
  bike.transform().SetLocalRotation(engine::Quaternion::Euler(0, -20, 0));
  BuildBikeModel(bike, 0, Color{0.85f, 0.1f, 0.1f});
  // Parented to the bike so that the rider takes on its -20 degree turn.
  GameObject& rider = GameObject::Create("Rider", &bike.transform());
  BuildRiderModel(rider, Color{0.12f, 0.12f, 0.14f});
  // Every 3 s the rider waves one arm or hops on the seat.
  AddRiderGestures(rider);
}

}  // namespace game
