#pragma once
// The rendering state of the current World: screen size, render and quality settings, and the
// cameras, renderers and particle systems that are active, for the drawer to enumerate.
// Particle systems advance here once a frame on game time (the animation pass hook, so the
// particles are in place before anything is drawn).
#include <array>
#include <memory>
#include <vector>

#include "platform/core/service.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"

namespace engine {

// One mesh to draw: everything the drawer needs, read in one place.
struct MeshDrawItem {
  const MeshRenderer* renderer = nullptr;
  const Mesh* mesh = nullptr;
  std::vector<const Material*> materials;  // at least one (a default white one if the renderer has none)
  Matrix4x4 localToWorld;
  int layer = 0;
};

class RenderSystem : public Service {
 public:
  RenderSystem();
  static RenderSystem& Instance();

  // Screen size in pixels (ScreenSize reads these).
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }
  bool SetScreenSize(int width, int height);

  // Enabled components on active objects, in the order they were enabled.
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
  const std::vector<Light*>& lights() const { return lights_; }
  std::vector<Camera*> CamerasInDrawOrder() const;
  // Visible mesh renderers with a mesh, optionally only those a camera draws (its culling mask).
  std::vector<MeshDrawItem> CollectMeshes(const Camera* camera = nullptr) const;
  // Particle systems with their renderers, by sorting order (stable).
  std::vector<std::pair<const ParticleSystem*, const ParticleSystemRenderer*>> CollectParticles() const;

  void OnAnimation() override;

  // Registration from the components' OnEnable / OnDisable.
  void Add(Camera* c);
  void Remove(Camera* c);
  void Add(Renderer* r);
  void Remove(Renderer* r);
  void Add(ParticleSystem* p);
  void Remove(ParticleSystem* p);
  void Add(Light* l);
  void Remove(Light* l);

  // Settings state (RenderSettings and QualitySettings read and write these).
  struct Environment {
    std::shared_ptr<Material> skybox;
    Color ambientLight{0.21f, 0.23f, 0.26f, 1.0f};
    bool fog = false;
    Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
    FogMode fogMode = FogMode::ExponentialSquared;
    float fogDensity = 0.01f;
    float fogStartDistance = 0.0f;
    float fogEndDistance = 300.0f;
    std::array<float, 32> layerCullDistances{};
  };
  Environment& environment() { return env_; }
  std::vector<QualityLevel>& qualityLevels() { return levels_; }
  int& qualityIndex() { return qualityIndex_; }
  QualityLevel& activeQuality() { return activeQuality_; }

 private:
  int screenWidth_ = 1280;
  int screenHeight_ = 720;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<ParticleSystem*> particles_;
  std::vector<Light*> lights_;
  Environment env_;
  std::vector<QualityLevel> levels_;
  int qualityIndex_ = 2;
  QualityLevel activeQuality_;
};

}  // namespace engine
