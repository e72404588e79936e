/*
 * Builds the race scene's bikes, riders, number boards and map markers as trees of game objects,
 * from model files or scaled primitive shapes. BuildBikeModel and BuildRiderModel load a shared
 * asset, check that it has the nodes the game looks up, and switch to BoxBike or BoxRider if it
 * does not. The boxes reuse the main node names, so a later look-up such as the one in
 * AddRaceNumber works on either. Shape parts go through ModelPart, which shares meshes and
 * materials through two caches. AddRaceNumber has to come after BuildBikeModel, since it measures
 * from the rear wheel.
 */
#include "scenes/race_scene_models.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <tuple>

#include "platform/core/log.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model_asset.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/text_mesh.h"
#include "scenes/race_scene_parts.h"
#include "scenes/track_visuals.h"
#include "scenes/wheel_spin.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

// One material per exact colour, shared by the parts painted in it, so a change to the returned
// material shows on them all. The cache holds weak pointers: once the last user is gone, the next
// request makes a new one.
std::shared_ptr<engine::Material> Paint(const Color& c) {
  static std::map<std::tuple<float, float, float, float>, std::weak_ptr<engine::Material>> cache;
  auto key = std::make_tuple(c.r, c.g, c.b, c.a);
  if (auto m = cache[key].lock()) return m;
  auto m = engine::Material::Create("Standard", c);
  cache[key] = m;
  return m;
}

std::shared_ptr<engine::Mesh> Unit(ModelShape shape) {
  static std::map<ModelShape, std::weak_ptr<engine::Mesh>> cache;
  if (auto m = cache[shape].lock()) return m;
  std::shared_ptr<engine::Mesh> m;
  switch (shape) {
    case ModelShape::Box: m = engine::Mesh::Box({1, 1, 1}); break;
    case ModelShape::Sphere: m = engine::Mesh::Sphere(0.5f, 12, 8); break;
    case ModelShape::Cylinder: m = engine::Mesh::Cylinder(0.5f, 1.0f, 14); break;
    // Two units tall, unlike the others, so a size of 0.3 in y gives a capsule 0.6 tall.
    case ModelShape::Capsule: m = engine::Mesh::Capsule(0.5f, 2.0f, 10, 4); break;
    // The outer edge is 0.465 + 0.035 = 0.5 from the centre, which makes the ring one unit across.
    case ModelShape::Torus: m = engine::Mesh::Torus(0.465f, 0.035f, 32, 8); break;
  }
  cache[shape] = m;
  return m;
}

constexpr Color kTyre{0.08f, 0.08f, 0.08f};
constexpr Color kChrome{0.75f, 0.75f, 0.78f};
constexpr Color kSkin{0.87f, 0.68f, 0.55f};
constexpr Color kBoots{0.15f, 0.12f, 0.1f};

}  // namespace

// The size becomes the part's local scale, which its children inherit: anything hung under a part
// has to undo that scale, as the label in AddRaceNumber does.
GameObject& ModelPart(GameObject& parent, const std::string& name, ModelShape shape, const Vector3& size,
                      const Vector3& localPosition, const Color& colour, const Vector3& euler) {
  GameObject& part = GameObject::Create(name, &parent.transform());
  part.transform().SetLocalPosition(localPosition);
  part.transform().SetLocalRotation(engine::Quaternion::Euler(euler));
  part.transform().SetLocalScale(size);
  engine::AddMeshRenderer(part, Unit(shape), Paint(colour));
  return part;
}

namespace {

constexpr const char* kBikeFiles[kBikeModelCount] = {"bike_sport.glb", "bike_naked.glb", "bike_dirt.glb",
                                                     "bike_cruiser.glb"};

// Each model's stand-in for afar ("bike_sport_far.glb": the same nodes, a quarter of the
// triangles), drawn from where a bike is some 40 pixels tall in a 720-pixel view: the rivals
// a few lengths ahead, never the player's own bike behind which the camera rides.
constexpr float kFarModelFrom = 20.0f;

// The copy asked for, or the full model when that copy cannot be read.
std::shared_ptr<const engine::ModelAsset> ModelOf(const std::string& file, ModelCopy copy) {
  // A light copy that cannot be read falls through to the full file, so the result is null only
  // when the full file fails as well.
  if (copy != ModelCopy::Full)
    if (auto light = engine::SharedModel(ModelCopyFile(file, copy))) return light;
  return engine::SharedModel(file);
}

// Takes the full model's file name, so "bike_sport.glb" gives "bike_sport_far.glb". If that file
// cannot be read the list is empty and the model has no far version.
std::vector<engine::ModelDetail> FarStandIn(const std::string& file) {
  std::string far = file.substr(0, file.rfind('.')) + "_far.glb";
  auto model = engine::SharedModel(far);
  if (!model) return {};
  return {{model, kFarModelFrom}};
}

// Stand-ins when a model file cannot be read: the game still plays, in boxes.
GameObject& BoxBike(GameObject& parent, const Color& paint) {
  GameObject& model = GameObject::Create("Model", &parent.transform());
  ModelPart(model, "RearWheel", ModelShape::Cylinder, {0.64f, 0.16f, 0.64f}, {0, 0.32f, -0.7f}, kTyre, {0, 0, 90});
  ModelPart(model, "Frame", ModelShape::Box, {0.22f, 0.3f, 1.2f}, {0, 0.6f, 0}, paint);
  ModelPart(model, "Tank", ModelShape::Box, {0.38f, 0.26f, 0.5f}, {0, 0.85f, 0.2f}, paint);
  ModelPart(model, "Seat", ModelShape::Box, {0.3f, 0.1f, 0.5f}, {0, 0.86f, -0.3f}, kTyre);
  // The fork and front wheel hang from this pivot so that they turn with the bars. Their positions
  // are relative to it: the wheel's centre is 1.0 - 0.68 = 0.32 up, equal to its radius, and 0.5 +
  // 0.2 = 0.7 forward, mirroring the rear wheel.
  GameObject& bars = GameObject::Create("Handlebar", &model.transform());
  bars.transform().SetLocalPosition({0, 1.0f, 0.5f});
  ModelPart(bars, "Bar", ModelShape::Box, {0.7f, 0.05f, 0.05f}, {0, 0, 0}, kChrome);
  ModelPart(bars, "Fork", ModelShape::Box, {0.08f, 0.6f, 0.08f}, {0, -0.38f, 0.12f}, kChrome, {-20, 0, 0});
  ModelPart(bars, "FrontWheel", ModelShape::Cylinder, {0.64f, 0.16f, 0.64f}, {0, -0.68f, 0.2f}, kTyre, {0, 0, 90});
  return bars;
}

void BoxRider(GameObject& parent, const Color& suit) {
  ModelPart(parent, "Body", ModelShape::Capsule, {0.36f, 0.3f, 0.3f}, {0, 1.25f, -0.1f}, suit, {25, 0, 0});
  ModelPart(parent, "Head", ModelShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 1.62f, 0.08f}, suit);
  ModelPart(parent, "LeftArm", ModelShape::Capsule, {0.1f, 0.22f, 0.1f}, {-0.22f, 1.2f, 0.25f}, suit, {70, 0, 0});
  ModelPart(parent, "RightArm", ModelShape::Capsule, {0.1f, 0.22f, 0.1f}, {0.22f, 1.2f, 0.25f}, suit, {70, 0, 0});
  ModelPart(parent, "LeftHand", ModelShape::Sphere, {0.09f, 0.09f, 0.09f}, {-0.3f, 1.02f, 0.5f}, kSkin);
  ModelPart(parent, "RightHand", ModelShape::Sphere, {0.09f, 0.09f, 0.09f}, {0.3f, 1.02f, 0.5f}, kSkin);
  ModelPart(parent, "LeftLeg", ModelShape::Capsule, {0.13f, 0.25f, 0.13f}, {-0.2f, 0.72f, 0.05f}, suit, {-30, 0, 0});
  ModelPart(parent, "RightLeg", ModelShape::Capsule, {0.13f, 0.25f, 0.13f}, {0.2f, 0.72f, 0.05f}, suit, {-30, 0, 0});
  ModelPart(parent, "LeftFoot", ModelShape::Box, {0.1f, 0.08f, 0.22f}, {-0.22f, 0.42f, 0.2f}, kBoots);
  ModelPart(parent, "RightFoot", ModelShape::Box, {0.1f, 0.08f, 0.22f}, {0.22f, 0.42f, 0.2f}, kBoots);
}

// A dark oval under the bike, fading out at its rim: keeps the bike on the road where no
// shadow map is drawn. One mesh for every bike.
std::shared_ptr<engine::Mesh> ContactShadowMesh() {
  // Vertex 0 is the centre, 1 to 20 the inner ring and 21 to 40 the rim. The oval is one unit wide
  // and two long. The static pointer keeps the mesh for the rest of the run, unlike the weak
  // caches above.
  static std::shared_ptr<engine::Mesh> shared = [] {
    auto m = std::make_shared<engine::Mesh>();
    m->name = "ContactShadow";
    constexpr int kRim = 20;
    m->vertices.push_back({0, 0, 0});
    m->colors.push_back({0, 0, 0, 0.55f});
    for (int ring = 1; ring <= 2; ++ring) {
      float r = ring == 1 ? 0.6f : 1.0f;
      float alpha = ring == 1 ? 0.35f : 0.0f;
      for (int i = 0; i < kRim; ++i) {
        float a = static_cast<float>(i) / kRim * 2.0f * engine::kPi;
        m->vertices.push_back({std::sin(a) * r * 0.5f, 0, std::cos(a) * r * 1.0f});
        m->colors.push_back({0, 0, 0, alpha});
      }
    }
    for (int i = 0; i < kRim; ++i) {
      // Closes the ring: at i = 19, j is 0, and the quad joins vertices 20 and 40 to 21 and 1.
      int j = (i + 1) % kRim;
      m->triangles.insert(m->triangles.end(), {0, 1 + i, 1 + j});
      m->triangles.insert(m->triangles.end(), {1 + i, 1 + kRim + i, 1 + kRim + j, 1 + i, 1 + kRim + j, 1 + j});
    }
    m->normals.assign(m->vertices.size(), engine::Vector3::up());
    m->MarkModified();
    return m;
  }();
  return shared;
}

void AddContactShadow(GameObject& bike, float length) {
  static std::shared_ptr<engine::Material> shade = [] {
    auto m = engine::Material::Create("Unlit/Transparent", Color::white());
    m->renderQueue = 2900;  // before other transparent things, right after the road
    return m;
  }();
  GameObject& o = GameObject::Create("ContactShadow", &bike.transform());
  o.transform().SetLocalPosition({0, 0.03f, 0});
  o.transform().SetLocalScale({1.3f, 1, length});
  o.layer = kDetailLayer;
  auto& r = engine::AddMeshRenderer(o, ContactShadowMesh(), shade);
  r.shadowCastingMode = engine::ShadowCastingMode::Off;
  r.receiveShadows = false;
}

void Spin(engine::Transform* wheel, const engine::ModelAsset& model, const char* name) {
  if (!wheel) return;
  // The tyre's top is the wheel's height above the ground at rest.
  float radius = 0.31f;
  // Extents are half sizes, so a tyre 0.62 high gives a radius of 0.31. The fallback above stays
  // when the node is missing or carries no mesh.
  if (const engine::ModelNode* n = model.FindNode(name); n && n->mesh >= 0)
    radius = model.meshes[static_cast<size_t>(n->mesh)].mesh->bounds().extents.y;
  wheel->gameObject().AddComponent<WheelSpin>().radius = radius;
}

}  // namespace

// The second modulo handles negative numbers, whose remainder in C++ is not positive: -1 gives -1,
// then 3, the last file, while 5 gives 1.
const char* BikeModelFile(int model) { return kBikeFiles[((model % kBikeModelCount) + kBikeModelCount) % kBikeModelCount]; }
const char* RiderModelFile() { return "rider.glb"; }

const std::vector<std::string>& BikeModelNodes() {
  static const std::vector<std::string> names = {"Model",     "Frame",      "RearWheel", "Handlebar",
                                                 "FrontWheel", "Headlight", "Taillight", "ExhaustTip"};
  return names;
}

const std::vector<std::string>& RiderModelNodes() {
  static const std::vector<std::string> names = {"Body",     "Head",      "LeftArm", "RightArm", "LeftHand",
                                                 "RightHand", "LeftLeg", "RightLeg", "LeftFoot", "RightFoot"};
  return names;
}

ModelCopy RaceModelCopy() {
  return engine::QualitySettings::GetQualityLevel() == 0 ? ModelCopy::Light : ModelCopy::Full;
}

std::string ModelCopyFile(const std::string& file, ModelCopy copy) {
  if (copy == ModelCopy::Full) return file;
  return file.substr(0, file.rfind('.')) + "_mid.glb";
}

GameObject& BuildBikeModel(GameObject& parent, int model, const Color& paint, ModelCopy copy) {
  auto asset = ModelOf(BikeModelFile(model), copy);
  // A file that loads but lacks even one listed node is turned down whole, which is what lets the
  // code below look up "Model" and "Frame" without checking that they exist.
  if (!asset || !asset->MissingNodes(BikeModelNodes()).empty()) {
    if (asset) engine::Debug::LogError(asset->MissingNodes(BikeModelNodes()));
    AddContactShadow(parent, 1.0f);
    return BoxBike(parent, paint);
  }
  engine::ModelLook look{{{"Paint", paint}}, FarStandIn(BikeModelFile(model))};
  GameObject& root = engine::InstantiateModelNode(*asset, asset->NodeIndex("Model"), &parent.transform(), look);
  Spin(root.transform().Find("RearWheel"), *asset, "RearWheel");
  engine::Transform* bars = root.transform().Find("Handlebar");
  Spin(bars ? bars->Find("FrontWheel") : nullptr, *asset, "FrontWheel");
  const engine::Bounds& frame = asset->meshes[static_cast<size_t>(asset->FindNode("Frame")->mesh)].mesh->bounds();
  // Half the frame's length plus a tenth, but at least 1.0: an extent of 1.2 gives 1.32, a shadow
  // 2.64 long.
  AddContactShadow(parent, std::max(1.0f, frame.extents.z * 1.1f));
  ToDetailLayer(root);
  return bars ? bars->gameObject() : root;
}

GameObject& BuildBikeModel(GameObject& parent, const Color& paint) { return BuildBikeModel(parent, 0, paint); }

void AddRaceNumber(GameObject& bike, const std::string& number) {
  // Over the rear wheel, behind the frame's tail, whatever the model's length.
  engine::Transform* wheel = bike.transform().Find("Model/RearWheel");
  // Measured in the bike's own space, since the wheel sits under "Model" and not directly under
  // the bike. Without a wheel it uses the spot where BoxBike puts its rear one.
  Vector3 at = wheel ? bike.transform().InverseTransformPoint(wheel->position()) : Vector3{0, 0.32f, -0.7f};
  GameObject& board = ModelPart(bike, "RaceNumber", ModelShape::Box, {0.26f, 0.2f, 0.02f},
                                {0, at.y + 0.55f, at.z - 0.12f}, Color::white());
  ToDetailLayer(board);
  GameObject& label = GameObject::Create("Number", &board.transform());
  // The board's scale applies here: 0.6 of its 0.02 thickness is 0.012 behind its centre, 0.002
  // clear of the back face at 0.01.
  label.transform().SetLocalPosition({0, 0, -0.6f});  // just behind the board's back face
  // Cancels the board's width and height scale so that the digits are not stretched.
  label.transform().SetLocalScale({1.0f / 0.26f, 1.0f / 0.2f, 1});
  label.layer = kDetailLayer;
  auto& text = label.AddComponent<engine::TextMesh>();
  text.text = number;
  text.color = Color{0.05f, 0.05f, 0.08f, 1};
  text.characterSize = 0.17f;
  text.fontStyle = engine::FontStyle::Bold;
  text.anchor = engine::TextAnchor::MiddleCenter;
  text.alignment = engine::TextMesh::Alignment::Center;
}

void BuildRiderModel(GameObject& parent, const Color& suit, ModelCopy copy) {
  auto asset = ModelOf(RiderModelFile(), copy);
  if (!asset || !asset->MissingNodes(RiderModelNodes()).empty()) {
    if (asset) engine::Debug::LogError(asset->MissingNodes(RiderModelNodes()));
    BoxRider(parent, suit);
    return;
  }
  engine::InstantiateModel(*asset, &parent.transform(), engine::ModelLook{{{"Suit", suit}}, FarStandIn(RiderModelFile())});
  ToDetailLayer(parent);
}

// The flat face is a child of the returned object, which has no scale set here, so a caller can
// resize the marker evenly: a scale of 5 gives a square 5 by 5.
GameObject& BuildMapMarker(GameObject& parent, const Color& colour, const std::string& name) {
  GameObject& icon = GameObject::Create(name, &parent.transform());
  icon.layer = kMapIconLayer;
  icon.transform().SetLocalPosition({0, 30, 0});  // above the scenery, under the map cameras
  GameObject& face = ModelPart(icon, "Marker", ModelShape::Box, {1, 0.02f, 1}, {0, 0, 0}, colour);
  face.layer = kMapIconLayer;
  return icon;
}

}  // namespace game
