/*
 * Keeps the lists of enabled cameras, renderers, lights and particle systems, and builds from them
 * what the drawer needs for a frame. The lists hold plain pointers without ownership, so a
 * component has to be removed before it is freed. Collected items borrow meshes and materials in
 * the same way and are meant for use while their renderers keep them.
 */
#include "platform/render/render_system.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

namespace {
// Keeps each pointer at most once, so adding a component twice does not draw or simulate it twice.
template <typename T>
void AddOnce(std::vector<T*>& v, T* p) {
  if (std::find(v.begin(), v.end(), p) == v.end()) v.push_back(p);
}
template <typename T>
void RemoveAll(std::vector<T*>& v, T* p) {
  // The rest keep their order, and removing a pointer that is not listed does nothing.
  v.erase(std::remove(v.begin(), v.end(), p), v.end());
}
}  // namespace

RenderSystem::RenderSystem() : levels_(QualitySettings::DefaultLevels()) {
  activeQuality_ = levels_[static_cast<size_t>(qualityIndex_)];
}

RenderSystem& RenderSystem::Instance() { return World::current().GetService<RenderSystem>(); }

bool RenderSystem::SetScreenSize(int width, int height) {
  // Both sizes are checked before either is stored, so a refusal never leaves half a change.
  if (width < 1 || height < 1) {
    Debug::LogError("Screen size " + std::to_string(width) + "x" + std::to_string(height) + " refused; it stays " +
                    std::to_string(screenWidth_) + "x" + std::to_string(screenHeight_));
    return false;
  }
  screenWidth_ = width;
  screenHeight_ = height;
  return true;
}

void RenderSystem::Add(Camera* c) { AddOnce(cameras_, c); }
void RenderSystem::Remove(Camera* c) { RemoveAll(cameras_, c); }
void RenderSystem::Add(Renderer* r) { AddOnce(renderers_, r); }
void RenderSystem::Remove(Renderer* r) { RemoveAll(renderers_, r); }
void RenderSystem::Add(ParticleSystem* p) { AddOnce(particles_, p); }
void RenderSystem::Remove(ParticleSystem* p) { RemoveAll(particles_, p); }
void RenderSystem::Add(Light* l) { AddOnce(lights_, l); }
void RenderSystem::Remove(Light* l) { RemoveAll(lights_, l); }

std::vector<Camera*> RenderSystem::CamerasInDrawOrder() const {
  std::vector<Camera*> out = cameras_;
  // Lower depth comes first and equal depths keep their enabling order: A, B, C with depths 0, -1,
  // 0 give B, A, C.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return out;
}

std::vector<MeshDrawItem> RenderSystem::CollectMeshes(const Camera* camera) const {
  // Static, because the returned items keep its address after this call ends.
  static const Material fallback("Standard");
  std::vector<MeshDrawItem> out;
  for (Renderer* r : renderers_) {
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr || !mr->isVisible()) continue;
    Mesh* mesh = mr->mesh();
    if (!mesh) continue;
    int layer = mr->gameObject().layer;
    if (camera && !camera->DrawsLayer(layer)) continue;
    // Comes after the cheaper tests, so hidden or culled renderers cause no work here, and before
    // the vertices are read.
    mesh->Realize();
    if (mesh->vertices.empty()) continue;
    MeshDrawItem item;
    item.renderer = mr;
    item.mesh = mesh;
    // Empty slots are skipped, so A, null, B yields A, B.
    for (const auto& m : mr->sharedMaterials())
      if (m) item.materials.push_back(m.get());
    if (item.materials.empty()) item.materials.push_back(&fallback);
    item.localToWorld = mr->localToWorldMatrix();
    item.layer = layer;
    out.push_back(std::move(item));
  }
  return out;
}

std::vector<std::pair<const ParticleSystem*, const ParticleSystemRenderer*>> RenderSystem::CollectParticles() const {
  std::vector<std::pair<const ParticleSystem*, const ParticleSystemRenderer*>> out;
  for (ParticleSystem* p : particles_) {
    if (!p->isActiveAndEnabled() || p->particleCount() == 0) continue;
    auto* r = p->gameObject().GetComponent<ParticleSystemRenderer>();
    // A system without a renderer is still listed, with a null second entry that sorts as 0; one
    // whose renderer is not visible is left out.
    if (r && !r->isVisible()) continue;
    out.emplace_back(p, r);
  }
  std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) {
    return (a.second ? a.second->sortingOrder : 0) < (b.second ? b.second->sortingOrder : 0);
  });
  return out;
}

void RenderSystem::OnAnimation() {
  // Works on a copy because the list may change during the pass. Each pointer is looked up in the
  // live list before it is dereferenced, since a removed system may be gone; one added meanwhile
  // waits for the next pass.
  std::vector<ParticleSystem*> snapshot = particles_;
  for (ParticleSystem* p : snapshot)
    if (std::find(particles_.begin(), particles_.end(), p) != particles_.end() && !p->destroyed() && p->isActiveAndEnabled())
      p->Simulate(Time::deltaTime);
}

}  // namespace engine
