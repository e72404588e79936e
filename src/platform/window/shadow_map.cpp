#include "platform/window/shadow_map.h"

#include <cmath>

#include "platform/window/draw_helpers.h"
#include "platform/window/shader_sources.h"

namespace engine {

namespace {
constexpr float kDepthRange = 600.0f;  // light-space depth kept on each side of the shadowed area
// How far towards the sun a caster may stand from the shadowed area and still shade it: the
// tallest props and the gantry, at the lowest sun, stay well within this.
constexpr float kCasterReach = 120.0f;
}

ShadowMap::~ShadowMap() {
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (texture_) glDeleteTextures(1, &texture_);
}

bool ShadowMap::Init(std::string& error) {
  return program_.Build("shadow", shaders::kShadowVertex, shaders::kShadowFragment, error);
}

void ShadowMap::Ensure(int size) {
  if (fbo_ && size_ == size) return;
  if (!texture_) glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
  // Beside the map is in the sun: its border is the far depth, which every receiver passes.
  gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_BORDER);
  const float farDepth[4] = {1, 1, 1, 1};
  glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, farDepth);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  if (!fbo_) glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture_, 0);
  glDrawBuffer(GL_NONE);
  glReadBuffer(GL_NONE);
  size_ = size;
}

int ShadowMap::Render(const Camera& camera, const Vector3& sunTravel, const DrawSettings& settings,
                       GpuMeshCache& meshes, const Placement& placement) {
  GLint previous = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &previous);
  int size = settings.shadowMapSize;
  Ensure(size);

  // The shadowed area: a sphere over the first shadowDistance metres in front of the camera.
  float distance = settings.shadowDistance;
  float radius = distance * 0.6f;
  const Transform& ct = camera.transform();
  Vector3 centre = ct.position() + ct.forward() * (distance * 0.5f);
  eye_ = ct.position();
  forward_ = ct.forward();
  reachDepth_ = distance * 0.5f + radius;
  Vector3 up = std::fabs(sunTravel.y) > 0.99f ? Vector3::forward() : Vector3::up();
  Quaternion lightRotation = Quaternion::LookRotation(sunTravel, up);
  Matrix4x4 lightView =
      Matrix4x4::Scale({1, 1, -1}) * Matrix4x4::TRS(Vector3::zero(), lightRotation, Vector3::one()).inverse();
  Vector3 c = lightView.MultiplyPoint3x4(centre);
  float texelWorld = 2.0f * radius / static_cast<float>(size);
  c.x = std::floor(c.x / texelWorld) * texelWorld;
  c.y = std::floor(c.y / texelWorld) * texelWorld;
  float depth = -c.z;
  Matrix4x4 projection =
      Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, depth - kDepthRange, depth + kDepthRange);
  matrix_ = projection * lightView;
  texel_ = 1.0f / static_cast<float>(size);

  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, size, size);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_DEPTH_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(2.0f, 4.0f);
  glDisable(GL_CULL_FACE);
  program_.Use();
  program_.Set("uLightMatrix", matrix_);
  // Receivers are in the map wherever they stand in its whole depth; see ReachOf.
  frustum_ = draw::Frustum::Of(matrix_);
  // Casters are looked for only near the shadowed area and between it and the sun: the
  // map's whole depth would take in dressing hundreds of metres away along the light.
  Matrix4x4 reach = Matrix4x4::Ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius,
                                     depth - radius - kCasterReach, depth + radius);
  draw::Frustum frustum = draw::Frustum::Of(reach * lightView);
  // A texel of the map is as large as a pixel of the reference view this far away: casters
  // draw their coarser stand-ins by that distance.
  draw::DetailScale detail;
  detail.perMetre = 0;
  detail.flat = texelWorld * draw::kReferenceHeight / (2.0f * draw::kReferenceTanHalfFov);
  int triangles = 0;
  for (const MeshDrawItem& item : RenderSystem::Instance().CollectMeshes(&camera)) {
    if (item.renderer->shadowCastingMode == ShadowCastingMode::Off || draw::IsTransparent(*item.materials.front()))
      continue;
    std::shared_ptr<Mesh> mesh = draw::SharedMeshOf(*item.renderer);
    if (!mesh) continue;
    Matrix4x4 model = placement(item);
    if (!draw::Visible(frustum, *mesh, model)) continue;
    std::shared_ptr<Mesh> drawn = draw::DetailAt(mesh, detail.Of(0));
    std::vector<draw::IndexRun> runs = draw::VisibleRuns(frustum, *drawn, model, {}, 1e30f, detail);
    const GpuMesh* gpu = runs.empty() ? nullptr : meshes.Get(drawn);
    if (!gpu) continue;
    program_.Set("uModel", model);
    triangles += DrawTriangleRuns(*gpu, runs);
  }
  glBindVertexArray(0);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  return triangles;
}

bool ShadowMap::WithinReach(const Bounds& bounds, const Matrix4x4& model) const {
  float depth = Vector3::Dot(model.MultiplyPoint3x4(bounds.center) - eye_, forward_);
  return depth - bounds.extents.magnitude() * draw::MaxScale(model) < reachDepth_;
}

ShadowMap::Reach ShadowMap::ReachOf(const Mesh& mesh, const Matrix4x4& model) const {
  if (!draw::Visible(frustum_, mesh, model)) return Reach::None;
  float depth = Vector3::Dot(model.MultiplyPoint3x4(mesh.bounds().center) - eye_, forward_);
  float radius = mesh.bounds().extents.magnitude() * draw::MaxScale(model);
  if (depth - radius >= reachDepth_) return Reach::None;
  return depth + radius <= reachDepth_ ? Reach::Whole : Reach::Part;
}

}  // namespace engine
