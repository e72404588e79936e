/*
 * Makes static scenery by creating a child object under the given parent and putting a mesh or
 * model node on it. Slabs stretch one shared unit box, while props are looked up by name in the
 * shared props model.
 */
#include "scenes/set_pieces.h"

#include <memory>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/model_asset.h"
#include "platform/render/renderer.h"
#include "scenes/track_visuals.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

void SetSlab(GameObject& parent, const char* name, const Vector3& size, const Vector3& at, const Color& c, float detail) {
  static std::shared_ptr<engine::Mesh> box = engine::Mesh::Box({1, 1, 1});
  GameObject& o = GameObject::Create(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  o.transform().SetLocalScale(size);
  auto surface = engine::Material::Create("VertexColor", c);
  surface->SetFloat("_Detail", detail);
  auto& r = engine::AddMeshRenderer(o, box, surface);
  r.shadowCastingMode = engine::ShadowCastingMode::Off;
}

GameObject* SetProp(GameObject& parent, const char* node, const Vector3& at, const Vector3& size, float yaw) {
  auto props = engine::SharedModel(kPropsModel);
  int index = props ? props->NodeIndex(node) : -1;
  // Checked before any object is created, so a failed lookup leaves the parent unchanged.
  if (index < 0) return nullptr;
  GameObject& spot = GameObject::Create(node, &parent.transform());
  spot.transform().SetLocalPosition(at);
  spot.transform().SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
  // The scale goes on the node, not on the spot, so the returned object stays at unit scale for
  // anything parented to it.
  engine::InstantiateModelNode(*props, index, &spot.transform()).transform().SetLocalScale(size);
  return &spot;
}

}  // namespace game
