#pragma once
// What makes an object visible: a Renderer with its materials (MeshRenderer draws the mesh of
// the object's MeshFilter; ParticleSystemRenderer draws its particle system).
#include <memory>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/render/material.h"
#include "platform/render/matrix4x4.h"
#include "platform/render/mesh.h"

namespace engine {

enum class ShadowCastingMode { Off, On, TwoSided, ShadowsOnly };

class Renderer : public Component {
  ENGINE_COMPONENT(Renderer)
 public:
  int sortingOrder = 0;          // among transparent things and particles: higher draws later
  bool receiveShadows = true;
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;

  // The shared materials as set by the scene (several renderers may hold the same one).
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own first material: copied from the shared one on first use, so changing
  // it changes no other renderer. Null when the renderer has no material.
  Material* material();
  // Active in the hierarchy, enabled, and something to draw.
  bool isVisible() const;
  Matrix4x4 localToWorldMatrix() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<std::shared_ptr<Material>> materials_;
  bool ownsFirst_ = false;
};

class MeshFilter : public Component {
  ENGINE_COMPONENT(MeshFilter)
 public:
  std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
  ENGINE_COMPONENT(MeshRenderer)
 public:
  // The mesh of the MeshFilter on the same object, or null.
  Mesh* mesh() const;
};

// Makes an object with a MeshFilter, a MeshRenderer and one material: how scene builders put
// generated shapes into a scene.
MeshRenderer& AddMeshRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

}  // namespace engine
