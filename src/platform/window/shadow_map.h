#pragma once
// The sun's shadow map: the depth of the shadow casters seen from the sun, over the area in
// front of a camera (the quality level's shadow distance). Its texel grid is kept fixed in
// the world so shadow edges do not crawl as the camera moves.
#include <functional>
#include <string>

#include "platform/render/render_system.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/draw_settings.h"
#include "platform/window/gpu_resources.h"
#include "platform/window/shader_program.h"

namespace engine {

class ShadowMap {
 public:
  using Placement = std::function<Matrix4x4(const MeshDrawItem&)>;

  ShadowMap() = default;
  ShadowMap(const ShadowMap&) = delete;
  ShadowMap& operator=(const ShadowMap&) = delete;
  ~ShadowMap();

  bool Init(std::string& error);
  // Draws the casters the camera's layers hold that can shade the area; the framebuffer bound
  // before is bound again. Returns the triangles drawn.
  int Render(const Camera& camera, const Vector3& sunTravel, const DrawSettings& settings, GpuMeshCache& meshes,
              const Placement& placement);

  // World to shadow-map clip space, the depth texture, and one texel in texture units.
  const Matrix4x4& matrix() const { return matrix_; }
  GLuint texture() const { return texture_; }
  float texel() const { return texel_; }
  // How a mesh placed so meets the shadowed area of the last Render: not at all (it is all in
  // the sun, so it is drawn without the shadow lookup), wholly, or in part, reaching past
  // reachDepth() (a large mesh such as a stretch of road or ground: only its part within that
  // depth need pay for the lookup).
  enum class Reach { None, Whole, Part };
  Reach ReachOf(const Mesh& mesh, const Matrix4x4& model) const;
  // Whether a part of a mesh (a cluster's bounds, placed so) comes nearer than reachDepth().
  bool WithinReach(const Bounds& bounds, const Matrix4x4& model) const;
  // Depth along the shadows' camera's forward beyond which nothing is shadowed, from its
  // position (shadowEye(), shadowForward()).
  float reachDepth() const { return reachDepth_; }
  const Vector3& shadowEye() const { return eye_; }
  const Vector3& shadowForward() const { return forward_; }

 private:
  void Ensure(int size);
  ShaderProgram program_;
  GLuint fbo_ = 0, texture_ = 0;
  int size_ = 0;
  Matrix4x4 matrix_;
  draw::Frustum frustum_{};
  float texel_ = 0;
  Vector3 eye_, forward_;
  float reachDepth_ = 0;
};

}  // namespace engine
