/*
 * Connects renderers to the RenderSystem and manages their materials and meshes. Enabling
 * registers a renderer and disabling removes it. Materials start out shared, and the first slot is
 * replaced by a private copy once a caller asks for one to change. Meshes stay with the MeshFilter
 * and are looked up on demand.
 */
#include "platform/render/renderer.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/rect.h"
#include "platform/render/render_system.h"

namespace engine {

namespace {
std::string MaterialName(const Renderer& r) {
  auto m = r.sharedMaterial();
  // An unnamed material is shown by its shader, a missing one as "null".
  return m ? (m->name.empty() ? m->shader : m->name) : "null";
}
}  // namespace

const ClassInfo& Renderer::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<Renderer>("Renderer")
                                    .Field("sortingOrder", &Renderer::sortingOrder)
                                    .Field("receiveShadows", &Renderer::receiveShadows)
                                    .Field("shadowCastingMode", &Renderer::shadowCastingMode)
                                    .Property("material", [](const Renderer& r) { return MaterialName(r); }));
  return info;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  // The new materials are shared again, so the next material() call must make a fresh copy.
  ownsFirst_ = false;
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  // Only the first slot changes; further materials stay in place.
  if (materials_.empty()) materials_.push_back(std::move(m));
  else materials_[0] = std::move(m);
  ownsFirst_ = false;
}

Material* Renderer::material() {
  if (materials_.empty() || !materials_[0]) return nullptr;
  // The flag limits copying to once per assigned material. "Rock" becomes "Rock (Instance)" on the
  // first call, and later calls return that same copy. The pointer is good only while the slot
  // holds it.
  if (!ownsFirst_) {
    auto copy = std::make_shared<Material>(*materials_[0]);
    if (!copy->name.empty()) copy->name += " (Instance)";
    materials_[0] = std::move(copy);
    ownsFirst_ = true;
  }
  return materials_[0].get();
}

bool Renderer::isVisible() const { return isActiveAndEnabled(); }

Matrix4x4 Renderer::localToWorldMatrix() const {
  const Transform& t = transform();
  return Matrix4x4::TRS(t.position(), t.rotation(), t.lossyScale());
}

void Renderer::OnEnable() { RenderSystem::Instance().Add(this); }

void Renderer::OnDisable() {
  // Looks the service up without insisting on it: with no RenderSystem there is no list to leave.
  if (auto* rs = World::current().FindService<RenderSystem>()) rs->Remove(this);
}

const ClassInfo& MeshFilter::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<MeshFilter>("MeshFilter").Property("mesh", [](const MeshFilter& f) {
    return f.sharedMesh ? f.sharedMesh->name : std::string("null");
  }));
  return info;
}

const ClassInfo& MeshRenderer::StaticClass() {
  static const ClassInfo info = std::move(ClassInfo::Of<MeshRenderer>("MeshRenderer", &Renderer::StaticClass()));
  return info;
}

Mesh* MeshRenderer::mesh() const {
  // Looked up on each call, so a mesh swapped in the filter shows at the next collection.
  auto* f = gameObject().GetComponent<MeshFilter>();
  return f ? f->sharedMesh.get() : nullptr;
}

MeshRenderer& AddMeshRenderer(GameObject& o, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  auto* f = o.GetComponent<MeshFilter>();
  // Existing components are reused, so a second call on the same object replaces its mesh and
  // first material.
  if (!f) f = &o.AddComponent<MeshFilter>();
  f->sharedMesh = std::move(mesh);
  auto* r = o.GetComponent<MeshRenderer>();
  if (!r) r = &o.AddComponent<MeshRenderer>();
  r->SetSharedMaterial(std::move(material));
  return *r;
}

}  // namespace engine
