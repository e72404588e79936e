#include "platform/window/scene_drawer.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/animation_system.h"
#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text_mesh.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/noise_texture.h"
#include "platform/window/shader_sources.h"

namespace engine {

namespace {

constexpr int kTextMeshPixelSize = 64;  // 3D texts are laid out at this size, then scaled

// Inverse-transpose of the model's 3x3 part, column by column, for normals.
void NormalMatrix(const Matrix4x4& model, float out[9]) {
  Matrix4x4 it = model.inverse().transpose();
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) out[c * 3 + r] = it(r, c);
}

// As the mesh shader decodes its colours (a gamma of 2), for colours set once a draw.
Color ToLinear(const Color& c) {
  auto f = [](float v) { return v * v; };
  return {f(c.r), f(c.g), f(c.b), c.a};
}

Transform* FindDescendant(Transform& root, std::string_view name) {
  for (Transform* c : root.children()) {
    if (c->gameObject().name() == name) return c;
    if (Transform* deeper = FindDescendant(*c, name)) return deeper;
  }
  return nullptr;
}

}  // namespace

SceneDrawer::SceneDrawer(GpuMeshCache& meshes, GpuTextureCache& textures, SpriteBatch& batch, TextRenderer& text)
    : meshes_(meshes), textures_(textures), batch_(batch), text_(text) {
  // The sun of a fresh scene: high, from the front left.
  sunTravel_ = (Quaternion::Euler(50, -30, 0) * Vector3::forward()).normalized();
}

SceneDrawer::~SceneDrawer() {
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (noise_) glDeleteTextures(1, &noise_);
  if (cloudNoise_) glDeleteTextures(1, &cloudNoise_);
}

bool SceneDrawer::Init(std::string& error) {
  if (!meshPrograms_.Init(error)) return false;
  if (!shadows_.Init(error)) return false;
  for (int look = 0; look < kSkyLooks; ++look) {
    // Appended piece by piece: GCC 12 warns (falsely) of a bound overrun on a chain of + here.
    std::string source = "#version 330 core\n#define SKY_TEXTURE ";
    source += look == kSkyTextured ? "1" : "0";
    source += "\n#define SKY_CLOUDS ";
    source += look == kSkyClouds ? "1" : "0";
    source += "\n";
    source += shaders::kSkyFragment;
    if (!skyPrograms_[look].Build("sky", shaders::kSkyVertex, source.c_str(), error))
      return false;
  }
  glGenVertexArrays(1, &skyVao_);
  noise_ = MakeNoiseTexture();
  return true;
}

void SceneDrawer::SetSun(const Vector3& travelDirection, const Color& color) {
  Vector3 d = travelDirection.normalized();
  if (d.sqrMagnitude() > 0) sunTravel_ = d;
  sunColor_ = color;
}

Matrix4x4 SceneDrawer::PlacementOf(const MeshDrawItem& item) const {
  auto it = ikPlacements_.find(item.renderer);
  return it == ikPlacements_.end() ? item.localToWorld : it->second;
}

void SceneDrawer::CollectIkPlacements() {
  ikPlacements_.clear();
  auto* animation = World::current().FindService<AnimationSystem>();
  if (!animation) return;
  static const std::pair<AvatarIKGoal, const char*> kParts[] = {{AvatarIKGoal::LeftHand, "LeftHand"},
                                                                {AvatarIKGoal::RightHand, "RightHand"},
                                                                {AvatarIKGoal::LeftFoot, "LeftFoot"},
                                                                {AvatarIKGoal::RightFoot, "RightFoot"}};
  for (Animator* a : animation->animators()) {
    if (!a->isActiveAndEnabled()) continue;
    for (const auto& [goal, name] : kParts) {
      const IKGoalState& g = a->ikGoal(goal);
      if (g.positionWeight <= 0 || a->goalBone(goal)) continue;
      Transform* part = FindDescendant(a->transform(), name);
      if (!part) continue;
      // The part keeps its own orientation (the shapes have no joints to turn) and moves to
      // the goal, with anything on it.
      Matrix4x4 shift = Matrix4x4::Translate(g.solvedPosition - part->position());
      for (Renderer* r : part->gameObject().GetComponentsInChildren<Renderer>(false))
        ikPlacements_[r] = shift * r->localToWorldMatrix();
    }
  }
}

void SceneDrawer::Draw(int width, int height, const DrawSettings& settings) {
  stats_ = SceneDrawStats{};
  CollectIkPlacements();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  RenderSystem& rs = RenderSystem::Instance();
  std::vector<Camera*> cameras = VisibleCameras(rs.CamerasInDrawOrder(), width, height);
  // The sun's shadows follow the main camera, or the top view when something covers it.
  const Camera* main = Camera::main();
  if (std::find(cameras.begin(), cameras.end(), main) == cameras.end()) {
    main = nullptr;
    for (auto it = cameras.rbegin(); it != cameras.rend() && !main; ++it)
      if (!(*it)->orthographic) main = *it;
  }
  shadowMode_ = 0;
  fineGrain_ = settings.fineGrain;
  clock_.Start(timePasses_);
  if (settings.shadowMode > 0 && main) {
    stats_.shadowTriangles = shadows_.Render(*main, sunTravel_, settings, meshes_, [this](const MeshDrawItem& item) { return PlacementOf(item); });
    shadowMode_ = settings.shadowMode;
    stats_.shadowPass = true;
  }
  stats_.shadowMs = clock_.Lap();
  stats_.shadowCpuMs = clock_.lapCpuMs();
  for (Camera* c : cameras) {
    DrawCamera(*c, width, height, settings, c == main);
    ++stats_.cameras;
  }
  stats_.viewMs = clock_.Lap();
  stats_.viewCpuMs = clock_.lapCpuMs();
  stats_.viewThreadMs = clock_.lapThreadMs();
  glDisable(GL_SCISSOR_TEST);
  glViewport(0, 0, width, height);
  gl::CheckErrors("scene drawing");
}

std::vector<Camera*> SceneDrawer::VisibleCameras(std::vector<Camera*> cameras, int width, int height) {
  // A camera whose whole viewport a later one paints over (it clears to its sky or colour)
  // shows nothing: scenes keep such cameras on (a level's preview camera under the race's),
  // and drawing them would cost a whole view each.
  std::vector<Camera*> shown;
  for (size_t i = 0; i < cameras.size(); ++i) {
    ViewportPixels v = ViewportOf(*cameras[i], width, height);
    bool covered = false;
    for (size_t j = i + 1; j < cameras.size() && !covered; ++j) {
      CameraClearFlags clear = cameras[j]->clearFlags;
      if (clear != CameraClearFlags::Skybox && clear != CameraClearFlags::SolidColor) continue;
      ViewportPixels top = ViewportOf(*cameras[j], width, height);
      covered = top.x <= v.x && top.y <= v.y && top.x + top.w >= v.x + v.w && top.y + top.h >= v.y + v.h;
    }
    if (covered) ++stats_.hiddenCameras;
    else shown.push_back(cameras[i]);
  }
  return shown;
}

SceneDrawer::ViewportPixels SceneDrawer::ViewportOf(const Camera& camera, int width, int height) {
  const Rect& r = camera.rect;
  float x0 = Mathf::Clamp01(r.x), y0 = Mathf::Clamp01(r.y);
  float x1 = Mathf::Clamp01(r.x + r.width), y1 = Mathf::Clamp01(r.y + r.height);
  ViewportPixels v;
  v.x = static_cast<int>(std::lround(x0 * static_cast<float>(width)));
  v.y = static_cast<int>(std::lround(y0 * static_cast<float>(height)));
  v.w = static_cast<int>(std::lround(x1 * static_cast<float>(width))) - v.x;
  v.h = static_cast<int>(std::lround(y1 * static_cast<float>(height))) - v.y;
  return v;
}

void SceneDrawer::DrawCamera(const Camera& camera, int width, int height, const DrawSettings& settings, bool withShadows) {
  auto [vx, vy, vw, vh] = ViewportOf(camera, width, height);
  if (vw <= 0 || vh <= 0) return;
  glViewport(vx, vy, vw, vh);
  glScissor(vx, vy, vw, vh);
  glEnable(GL_SCISSOR_TEST);

  Matrix4x4 view = camera.worldToCameraMatrix();
  Matrix4x4 projection = camera.projectionMatrix();
  Matrix4x4 viewProjection = projection * view;

  glDepthMask(GL_TRUE);
  switch (camera.clearFlags) {
    case CameraClearFlags::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::SolidColor: {
      const Color& bg = camera.backgroundColor;
      glClearColor(bg.r, bg.g, bg.b, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
      break;
    }
    case CameraClearFlags::Depth: glClear(GL_DEPTH_BUFFER_BIT); break;
    case CameraClearFlags::Nothing: break;
  }

  draw::Frustum frustum = draw::Frustum::Of(viewProjection);
  Vector3 eye = camera.transform().position();
  eye_ = eye;
  sky_ = SkyOf(camera);
  drawDistance_ = camera.orthographic ? 1e9f : settings.drawDistance;
  // A view from far above (a map) is no look through the air: haze there would only wash it out.
  fogged_ = !camera.orthographic;
  const draw::DetailScale detail =
      draw::DetailScaleOf(camera.orthographic, camera.verticalFieldOfView(), camera.verticalOrthographicSize(), vh);
  std::vector<MeshJob> opaque, transparent;
  for (const MeshDrawItem& item : RenderSystem::Instance().CollectMeshes(&camera)) {
    std::shared_ptr<Mesh> mesh = draw::SharedMeshOf(*item.renderer);
    if (!mesh) continue;
    Matrix4x4 model = PlacementOf(item);
    if (!draw::Visible(frustum, *mesh, model)) {
      ++stats_.culled;
      continue;
    }
    const Material* m = item.materials.front();
    float distance = Vector3::Distance(model.MultiplyPoint3x4(mesh->bounds().center), eye);
    // Past the quality level's view (the fog has hidden it by then) nothing is drawn.
    float limit = settings.drawDistance;
    if (float layer = RenderSettings::layerCullDistance(item.layer); layer > 0)
      limit = std::min(limit, layer * settings.layerCullScale);
    float nearest = std::max(0.0f, distance - model.MultiplyVector(mesh->bounds().extents).magnitude());
    if (!camera.orthographic && nearest > limit) {
      ++stats_.culled;
      continue;
    }
    // Far away (or small on the map) a coarser stand-in looks the same; its nearest point
    // decides, so a long piece reaching up to the camera keeps its detail.
    std::shared_ptr<Mesh> drawn = draw::DetailAt(mesh, detail.Of(nearest));
    // Of a mesh merged over a large area, only the stretches in view and reach.
    std::vector<draw::IndexRun> runs = draw::VisibleRuns(frustum, *drawn, model, eye, camera.orthographic ? 1e30f : limit,
                                                         detail, &stats_.coarseClusters);
    if (runs.empty()) {
      ++stats_.culled;
      continue;
    }
    if (drawn != mesh) ++stats_.lowerDetail;
    MeshJob job{std::move(drawn), m, item.renderer, model, distance, std::move(runs)};
    (draw::IsTransparent(*m) ? transparent : opaque).push_back(std::move(job));
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Front faces wind clockwise seen from outside, and the z flip of the view keeps that
  // winding on screen. Faces are lit from both sides; only solids lose their back faces.
  glFrontFace(GL_CW);
  glDisable(GL_CULL_FACE);
  glDisable(GL_BLEND);
  // Nearest first, so the depth test turns away the pixels hidden behind them before they
  // are shaded.
  std::stable_sort(opaque.begin(), opaque.end(),
                   [](const MeshJob& a, const MeshJob& b) { return a.distance < b.distance; });
  DrawMeshes(opaque, view, projection, false, withShadows);
  // The sky after the opaque meshes, at the far plane: only the pixels they left are shaded.
  if (camera.clearFlags == CameraClearFlags::Skybox) DrawSky(camera, view, projection, settings.skyClouds);
  std::stable_sort(transparent.begin(), transparent.end(),
                   [](const MeshJob& a, const MeshJob& b) { return a.distance > b.distance; });
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(transparent, view, projection, true, withShadows);
  DrawParticles(camera, viewProjection, settings.particleFraction);
  DrawTextMeshes(camera, viewProjection);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

SceneDrawer::SkyLook SceneDrawer::SkyOf(const Camera& camera) {
  // Without a sky material the camera's background colour tints a plain default sky.
  std::shared_ptr<Material> material = RenderSettings::skybox();
  defaultSky_.color = camera.backgroundColor;
  const Material* sky = material ? material.get() : &defaultSky_;
  SkyLook look;
  look.material = sky;
  look.zenith = sky->HasProperty("_SkyTint") ? sky->GetColor("_SkyTint") : sky->color;
  look.ground = sky->HasProperty("_GroundColor")
                    ? sky->GetColor("_GroundColor")
                    : Color{look.zenith.r * 0.45f, look.zenith.g * 0.42f, look.zenith.b * 0.38f, 1};
  look.horizon = sky->HasProperty("_HorizonColor") ? sky->GetColor("_HorizonColor")
                                                   : Color{0.55f + look.zenith.r * 0.45f, 0.6f + look.zenith.g * 0.4f,
                                                           0.65f + look.zenith.b * 0.35f, 1};
  look.exposure = sky->HasProperty("_Exposure") ? sky->GetFloat("_Exposure") : 1.0f;
  look.clouds = sky->HasProperty("_Clouds") ? sky->GetFloat("_Clouds") : 0.35f;
  return look;
}

void SceneDrawer::DrawSky(const Camera& camera, const Matrix4x4& view, const Matrix4x4& projection, bool clouds) {
  SkyLook look = SkyOf(camera);
  const Material* sky = look.material;
  Color zenith = look.zenith, horizon = look.horizon, ground = look.ground;
  float exposure = look.exposure;
  ShaderProgram& program = skyPrograms_[sky->mainTexture ? kSkyTextured : clouds ? kSkyClouds : kSkyGradient];
  program.Use();
  program.Set("uInverseViewProjection", (projection * view).inverse());
  program.Set("uCameraPosition", camera.transform().position());
  program.Set("uZenith", zenith);
  program.Set("uHorizon", horizon);
  program.Set("uGround", ground);
  program.Set("uToLight", -sunTravel_);
  program.Set("uExposure", exposure);
  program.Set("uClouds", look.clouds);
  program.Set("uTexture", 0);
  if (&program == &skyPrograms_[kSkyClouds]) {
    // The shading's read sits 0.35 units of the noise's 32 (of 256 texels) towards the sun.
    Vector3 toLight = -sunTravel_;
    Vector2 shift{toLight.x * 0.35f * 8.0f, toLight.z * 0.35f * 8.0f};
    if (!cloudNoise_ || shift.x != cloudShift_.x || shift.y != cloudShift_.y) {
      cloudNoise_ = UpdateCloudTexture(cloudNoise_, shift.x, shift.y);
      cloudShift_ = shift;
    }
    program.Set("uCloudNoise", 2);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, cloudNoise_);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, textures_.Get(sky->mainTexture));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

void SceneDrawer::SetFrameUniforms(ShaderProgram& program, const Matrix4x4& view, const Matrix4x4& projection) {
  program.Set("uView", view);
  program.Set("uProjection", projection);
  program.Set("uToLight", -sunTravel_);
  // Under a heavy cloud cover the sun comes through dimmed and the sky's light does the rest.
  float overcast = std::clamp((sky_.clouds - 0.5f) * 2.0f, 0.0f, 1.0f);
  float sun = 1.0f - 0.55f * overcast;
  // The sky's light scales with the scene's ambient light (0.233 its usual grey), the sun's
  // by 2.2 for faces turned to it; both set here once a draw rather than per pixel.
  Color ambient = RenderSettings::ambientLight();
  float ambientScale = (ambient.r + ambient.g + ambient.b) * 0.333f / 0.233f;
  auto scaled = [](const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; };
  program.Set("uSunColor", scaled(ToLinear(Color{sunColor_.r * sun, sunColor_.g * sun, sunColor_.b * sun, 1}), 2.2f));
  program.Set("uCameraPosition", eye_);
  const Color& z = sky_.zenith;
  const Color& h = sky_.horizon;
  program.Set("uSkyUp", scaled(ToLinear(Color{(z.r + h.r) * 0.5f, (z.g + h.g) * 0.5f, (z.b + h.b) * 0.5f, 1}), ambientScale));
  program.Set("uSkyDown", scaled(ToLinear(Color{(sky_.ground.r + h.r) * 0.4f, (sky_.ground.g + h.g) * 0.4f,
                                                (sky_.ground.b + h.b) * 0.4f, 1}),
                                 ambientScale));
  program.Set("uFogColor", ToLinear(RenderSettings::fogColor()));
  float fogEnd = std::min(RenderSettings::fogEndDistance(), drawDistance_);
  program.Set("uFogParams", Vector3{RenderSettings::fogDensity(),
                                    std::min(RenderSettings::fogStartDistance(), fogEnd * 0.5f), fogEnd});
  program.Set("uTexture", 0);
  program.Set("uShadowMap", 1);
  program.Set("uNoise", 2);
  program.Set("uShadowTexel", shadows_.texel());
  program.Set("uShadowMatrix", shadows_.matrix());
}

namespace {
// The two parts of a split draw overlap by this much, so no pixel along the cut falls between
// them (each clips the same triangles on its own side, rounding differently).
constexpr float kSplitOverlap = 0.05f;
}  // namespace

void SceneDrawer::DrawMeshes(std::vector<MeshJob>& jobs, const Matrix4x4& view, const Matrix4x4& projection,
                             bool transparent, bool withShadows) {
  if (jobs.empty()) return;
  glActiveTexture(GL_TEXTURE2);
  glBindTexture(GL_TEXTURE_2D, noise_);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, shadows_.texture());
  int fogMode = RenderSettings::fog() && fogged_ ? static_cast<int>(RenderSettings::fogMode()) : 0;
  DrawPass pass{view, projection, {}, nullptr, !transparent};
  for (const MeshJob& job : jobs) {
    const GpuMesh* gpu = meshes_.Get(job.mesh);
    if (!gpu) continue;
    const Material& m = *job.material;
    MeshShaderFeatures features;
    features.unlit = draw::ShaderHas(m, "Unlit") || draw::ShaderHas(m, "Skybox");
    features.surface = m.GetFloat("_ModelSurface") > 0.5f;
    features.detail = std::clamp(static_cast<int>(m.GetFloat("_Detail")), 0, 2);
    features.coarseDetail = !fineGrain_;
    features.textured = m.mainTexture && !m.mainTexture->empty();
    features.fogMode = std::clamp(fogMode, 0, 3);
    ShadowMap::Reach reach = ShadowMap::Reach::None;
    if (!features.unlit && withShadows && shadowMode_ > 0 && job.renderer->receiveShadows && !transparent)
      reach = shadows_.ReachOf(*job.mesh, job.model);
    MeshShaderFeatures shadowed = features;
    shadowed.shadowMode = reach == ShadowMap::Reach::None ? 0 : shadowMode_;
    int triangles = 0;
    if (reach == ShadowMap::Reach::Part && !job.mesh->clusters.empty()) {
      // Merged props: the clusters within the shadowed depth with the lookup, the rest without.
      auto [within, beyond] = SplitRuns(job);
      triangles = DrawJob(pass, job, within, *gpu, shadowed, {}) + DrawJob(pass, job, beyond, *gpu, features, {});
      ++stats_.splitMeshes;
    } else if (reach == ShadowMap::Reach::Part && IsLargeSurface(*job.mesh, job.model)) {
      // A stretch of road or ground: clipped at that depth, drawn with the lookup before it and
      // without past it. (Drawing a mesh twice costs its vertices twice, so small ones are not.)
      float depth = shadows_.reachDepth();
      shadowed.depthSplit = features.depthSplit = true;
      triangles = DrawJob(pass, job, job.runs, *gpu, shadowed, {1, depth + kSplitOverlap});
      DrawJob(pass, job, job.runs, *gpu, features, {-1, depth - kSplitOverlap});
      ++stats_.splitMeshes;
    } else {
      triangles = DrawJob(pass, job, job.runs, *gpu, shadowed, {});
    }
    stats_.triangles += triangles;
    ++stats_.meshes;
    if (reach != ShadowMap::Reach::None) ++stats_.shadowedMeshes;
  }
  glDisable(GL_CLIP_DISTANCE0);
  pass.culling.End();
  glBindVertexArray(0);
  glActiveTexture(GL_TEXTURE0);
}

bool SceneDrawer::IsLargeSurface(const Mesh& mesh, const Matrix4x4& model) const {
  return mesh.bounds().extents.magnitude() * draw::MaxScale(model) >= shadows_.reachDepth();
}

std::pair<std::vector<draw::IndexRun>, std::vector<draw::IndexRun>> SceneDrawer::SplitRuns(const MeshJob& job) const {
  std::vector<draw::IndexRun> within, beyond;
  auto add = [](std::vector<draw::IndexRun>& runs, const Mesh::Cluster& c) {
    if (!runs.empty() && runs.back().first + runs.back().second == c.firstIndex) runs.back().second += c.indexCount;
    else runs.push_back({c.firstIndex, c.indexCount});
  };
  for (const Mesh::Cluster& c : job.mesh->clusters) {
    bool drawn = std::any_of(job.runs.begin(), job.runs.end(), [&](const draw::IndexRun& r) {
      return c.firstIndex >= r.first && c.firstIndex < r.first + r.second;
    });
    if (drawn) add(shadows_.WithinReach(c.bounds, job.model) ? within : beyond, c);
  }
  return {std::move(within), std::move(beyond)};
}

int SceneDrawer::DrawJob(DrawPass& pass, const MeshJob& job, const std::vector<draw::IndexRun>& runs,
                         const GpuMesh& gpu, const MeshShaderFeatures& features, const Vector2& split) {
  if (runs.empty()) return 0;
  ShaderProgram* program = meshPrograms_.Get(features);
  if (!program) return 0;
  if (program != pass.current) {
    program->Use();
    pass.current = program;
    // Each program is given this camera's uniforms the first time it is used here.
    if (std::find(pass.prepared.begin(), pass.prepared.end(), program) == pass.prepared.end()) {
      SetFrameUniforms(*program, pass.view, pass.projection);
      if (features.depthSplit) program->Set("uCameraForward", shadows_.shadowForward());
      pass.prepared.push_back(program);
    }
  }
  if (features.depthSplit) {
    glEnable(GL_CLIP_DISTANCE0);
    program->Set("uSplit", split.x, split.y);
  } else {
    glDisable(GL_CLIP_DISTANCE0);
  }
  const Material& m = *job.material;
  float normal[9];
  NormalMatrix(job.model, normal);
  program->Set("uModel", job.model);
  program->SetMatrix3("uNormalMatrix", normal);
  program->Set("uColor", m.color);
  glUniform4f(program->Location("uTextureTransform"), m.mainTextureOffset.x, m.mainTextureOffset.y,
              m.mainTextureScale.x, m.mainTextureScale.y);
  if (features.textured) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textures_.Get(m.mainTexture));
  }
  if (pass.cullSolids) pass.culling.Before(*job.mesh, job.model);
  return DrawTriangleRuns(gpu, runs);
}

void SceneDrawer::DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, float fraction) {
  const Transform& ct = camera.transform();
  Vector3 right = ct.right(), up = ct.up();
  int stride = std::max(1, static_cast<int>(std::lround(1.0f / std::clamp(fraction, 0.01f, 1.0f))));
  for (const auto& [system, renderer] : RenderSystem::Instance().CollectParticles()) {
    if (!camera.DrawsLayer(system->gameObject().layer)) continue;
    std::shared_ptr<Material> material = renderer ? renderer->sharedMaterial() : nullptr;
    Color tint = material ? material->color : Color::white();
    bool additive = material && draw::ShaderHas(*material, "Additive");
    std::shared_ptr<Texture2D> texture = material ? material->mainTexture : nullptr;
    batch_.Flush();
    if (additive) glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    batch_.Begin(viewProjection, textures_.Get(texture), texture ? SpriteMode::Texture : SpriteMode::SoftDisc);
    const Transform& st = system->transform();
    bool local = system->simulationSpace == ParticleSimulationSpace::Local;
    Matrix4x4 toWorld = Matrix4x4::TRS(st.position(), st.rotation(), st.lossyScale());
    const auto& particles = system->particles();
    for (size_t i = 0; i < particles.size(); i += static_cast<size_t>(stride)) {
      const Particle& p = particles[i];
      Vector3 centre = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
      float half = p.size * 0.5f;
      float life = p.lifetime > 0 ? p.age / p.lifetime : 0;
      float fade = life > 0.6f ? std::max(0.0f, 1.0f - (life - 0.6f) / 0.4f) : 1.0f;
      Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b, p.color.a * tint.a * fade};
      Vector3 dx = right * half, dy = up * half;
      batch_.Quad({centre - dx - dy, {0, 0}, c}, {centre - dx + dy, {0, 1}, c}, {centre + dx + dy, {1, 1}, c},
                  {centre + dx - dy, {1, 0}, c});
      ++stats_.particles;
    }
    batch_.Flush();
  }
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

void SceneDrawer::DrawTextMeshes(const Camera& camera, const Matrix4x4& viewProjection) {
  auto* events = World::current().FindService<EventSystem>();
  if (!events) return;
  for (const TextMesh* t : events->textMeshes()) {
    if (!t->isActiveAndEnabled() || t->text.empty() || !camera.DrawsLayer(t->gameObject().layer)) continue;
    LineAlignment align = t->alignment == TextMesh::Alignment::Center  ? LineAlignment::Center
                          : t->alignment == TextMesh::Alignment::Right ? LineAlignment::Right
                                                                       : LineAlignment::Left;
    TextLayout layout = LayoutTextBlock(text_.atlas(), t->text, t->font, t->fontStyle, kTextMeshPixelSize,
                                        t->lineSpacing, t->anchor, align);
    if (layout.fontMissing) continue;
    float fontSize = t->fontSize > 0 ? static_cast<float>(t->fontSize) : 10.0f;
    float emWorld = t->characterSize * fontSize / 10.0f;
    float s = emWorld / static_cast<float>(kTextMeshPixelSize);
    const Transform& tt = t->transform();
    Matrix4x4 placement = Matrix4x4::TRS(tt.position(), tt.rotation(), tt.lossyScale()) * Matrix4x4::Scale({s, s, s});
    batch_.Flush();
    text_.DrawLayout(batch_, viewProjection, layout, placement, t->color);
    ++stats_.texts;
  }
}

}  // namespace engine
