#include "scenes/race_scene_models.h"

#include <map>
#include <memory>
#include <tuple>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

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
    case ModelShape::Capsule: m = engine::Mesh::Capsule(0.5f, 2.0f, 10, 4); break;
  }
  cache[shape] = m;
  return m;
}

constexpr Color kTyre{0.08f, 0.08f, 0.08f};
constexpr Color kChrome{0.75f, 0.75f, 0.78f};
constexpr Color kSkin{0.87f, 0.68f, 0.55f};
constexpr Color kBoots{0.15f, 0.12f, 0.1f};

}  // namespace

GameObject& ModelPart(GameObject& parent, const std::string& name, ModelShape shape, const Vector3& size,
                      const Vector3& localPosition, const Color& colour, const Vector3& euler) {
  GameObject& part = GameObject::Create(name, &parent.transform());
  part.transform().SetLocalPosition(localPosition);
  part.transform().SetLocalRotation(engine::Quaternion::Euler(euler));
  part.transform().SetLocalScale(size);
  engine::AddMeshRenderer(part, Unit(shape), Paint(colour));
  return part;
}

GameObject& BuildBikeModel(GameObject& parent, const Color& paint) {
  GameObject& model = GameObject::Create("Model", &parent.transform());
  // Wheels lie across the bike: cylinders turned onto their side.
  ModelPart(model, "RearWheel", ModelShape::Cylinder, {0.64f, 0.16f, 0.64f}, {0, 0.32f, -0.7f}, kTyre, {0, 0, 90});
  ModelPart(model, "FrontWheel", ModelShape::Cylinder, {0.64f, 0.16f, 0.64f}, {0, 0.32f, 0.7f}, kTyre, {0, 0, 90});
  ModelPart(model, "Frame", ModelShape::Box, {0.22f, 0.3f, 1.2f}, {0, 0.6f, 0}, paint);
  ModelPart(model, "Tank", ModelShape::Box, {0.38f, 0.26f, 0.5f}, {0, 0.85f, 0.2f}, paint);
  ModelPart(model, "Seat", ModelShape::Box, {0.3f, 0.1f, 0.5f}, {0, 0.86f, -0.3f}, kTyre);
  ModelPart(model, "Fork", ModelShape::Box, {0.08f, 0.6f, 0.08f}, {0, 0.62f, 0.62f}, kChrome, {-20, 0, 0});
  GameObject& bars = GameObject::Create("Handlebar", &model.transform());
  bars.transform().SetLocalPosition({0, 1.0f, 0.5f});
  ModelPart(bars, "Bar", ModelShape::Box, {0.7f, 0.05f, 0.05f}, {0, 0, 0}, kChrome);
  return bars;
}

void BuildRiderModel(GameObject& parent, const Color& suit) {
  ModelPart(parent, "Body", ModelShape::Capsule, {0.36f, 0.3f, 0.3f}, {0, 1.25f, -0.1f}, suit, {25, 0, 0});
  ModelPart(parent, "Head", ModelShape::Sphere, {0.3f, 0.3f, 0.3f}, {0, 1.62f, 0.08f}, suit);
  ModelPart(parent, "Visor", ModelShape::Box, {0.22f, 0.08f, 0.05f}, {0, 1.63f, 0.23f}, kTyre);
  ModelPart(parent, "LeftArm", ModelShape::Capsule, {0.1f, 0.22f, 0.1f}, {-0.22f, 1.2f, 0.25f}, suit, {70, 0, 0});
  ModelPart(parent, "RightArm", ModelShape::Capsule, {0.1f, 0.22f, 0.1f}, {0.22f, 1.2f, 0.25f}, suit, {70, 0, 0});
  ModelPart(parent, "LeftHand", ModelShape::Sphere, {0.09f, 0.09f, 0.09f}, {-0.3f, 1.02f, 0.5f}, kSkin);
  ModelPart(parent, "RightHand", ModelShape::Sphere, {0.09f, 0.09f, 0.09f}, {0.3f, 1.02f, 0.5f}, kSkin);
  ModelPart(parent, "LeftLeg", ModelShape::Capsule, {0.13f, 0.25f, 0.13f}, {-0.2f, 0.72f, 0.05f}, suit, {-30, 0, 0});
  ModelPart(parent, "RightLeg", ModelShape::Capsule, {0.13f, 0.25f, 0.13f}, {0.2f, 0.72f, 0.05f}, suit, {-30, 0, 0});
  ModelPart(parent, "LeftFoot", ModelShape::Box, {0.1f, 0.08f, 0.22f}, {-0.22f, 0.42f, 0.2f}, kBoots);
  ModelPart(parent, "RightFoot", ModelShape::Box, {0.1f, 0.08f, 0.22f}, {0.22f, 0.42f, 0.2f}, kBoots);
}

GameObject& BuildMapMarker(GameObject& parent, const Color& colour, const std::string& name) {
  GameObject& icon = GameObject::Create(name, &parent.transform());
  icon.layer = kMapIconLayer;
  icon.transform().SetLocalPosition({0, 30, 0});  // above the scenery, under the map cameras
  GameObject& face = ModelPart(icon, "Marker", ModelShape::Box, {1, 0.02f, 1}, {0, 0, 0}, colour);
  face.layer = kMapIconLayer;
  return icon;
}

}  // namespace game
