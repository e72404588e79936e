#pragma once
// Draws the 3D view of the current World: every enabled camera in depth order into its
// viewport rectangle (the mini-map camera lands in its corner), each with its clear flags
// and the sky, the opaque meshes lit by one sun with ambient light, fog and (by quality)
// shadows, then transparent meshes back to front, particles and 3D texts.
//
// Hands and feet follow their IK goals: an animator's goal bones move by themselves when the
// scene binds them; a goal with weight and no bound bone moves the part of the animator's
// hierarchy named for it ("LeftHand", "RightHand", "LeftFoot", "RightFoot") in the picture,
// without touching its transform. A ragdoll's parts are drawn where their bodies are.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/render_system.h"
#include "platform/window/draw_helpers.h"
#include "platform/window/draw_settings.h"
#include "platform/window/face_culling.h"
#include "platform/window/gpu_resources.h"
#include "platform/window/mesh_programs.h"
#include "platform/window/pass_clock.h"
#include "platform/window/shader_program.h"
#include "platform/window/shadow_map.h"
#include "platform/window/sprite_batch.h"
#include "platform/window/text_renderer.h"

namespace engine {

struct SceneDrawStats {
  int cameras = 0;
  int hiddenCameras = 0; // wholly painted over by a later camera, so not drawn
  int meshes = 0;        // mesh draws (all cameras)
  int culled = 0;        // meshes outside a camera's view
  int shadowedMeshes = 0; // meshes reaching into the shadowed area
  int splitMeshes = 0;    // of those, reaching past it and drawn in two parts, the far one without the lookup
  int lowerDetail = 0;   // mesh draws that used a coarser stand-in
  int coarseClusters = 0; // clusters of meshes drawn by their coarse stretch
  int triangles = 0;     // of the mesh draws
  int particles = 0;     // particle quads
  int texts = 0;         // 3D texts
  bool shadowPass = false;
  int shadowTriangles = 0;  // drawn into the shadow map
  double shadowMs = 0;   // with pass timing on: the shadow map's pass
  double viewMs = 0;     // and the cameras' views
  double shadowCpuMs = 0, viewCpuMs = 0;  // the process's CPU time in each (see pass_clock.h)
  double viewThreadMs = 0;  // the calling thread's in the views: the vertex and triangle work
};

class SceneDrawer {
 public:
  SceneDrawer(GpuMeshCache& meshes, GpuTextureCache& textures, SpriteBatch& batch, TextRenderer& text);
  SceneDrawer(const SceneDrawer&) = delete;
  SceneDrawer& operator=(const SceneDrawer&) = delete;
  ~SceneDrawer();

  bool Init(std::string& error);

  // The sun: direction its light travels and its colour (default: from above, front left).
  void SetSun(const Vector3& travelDirection, const Color& color);

  // Draws into the framebuffer bound now, of width x height pixels.
  void Draw(int width, int height, const DrawSettings& settings);
  const SceneDrawStats& stats() const { return stats_; }
  // Times the shadow pass and the views apart (the render benchmark); see pass_clock.h.
  void SetPassTiming(bool on) { timePasses_ = on; }

 private:
  struct MeshJob {
    std::shared_ptr<Mesh> mesh;
    const Material* material;
    const Renderer* renderer;
    Matrix4x4 model;
    float distance;
    std::vector<draw::IndexRun> runs;  // of the mesh's triangle list
  };
  struct SkyLook {
    const Material* material = nullptr;
    Color zenith, horizon, ground;
    float exposure = 1, clouds = 0;
  };
  struct ViewportPixels {
    int x = 0, y = 0, w = 0, h = 0;
  };
  static ViewportPixels ViewportOf(const Camera& camera, int width, int height);
  std::vector<Camera*> VisibleCameras(std::vector<Camera*> cameras, int width, int height);
  SkyLook SkyOf(const Camera& camera);
  void CollectIkPlacements();
  void DrawCamera(const Camera& camera, int width, int height, const DrawSettings& settings, bool withShadows);
  void DrawSky(const Camera& camera, const Matrix4x4& view, const Matrix4x4& projection, bool clouds);
  void SetFrameUniforms(ShaderProgram& program, const Matrix4x4& view, const Matrix4x4& projection);
  // What the mesh draws of one pass share: the camera's matrices, the programs given its
  // uniforms so far and the one in use.
  struct DrawPass {
    const Matrix4x4& view;
    const Matrix4x4& projection;
    std::vector<ShaderProgram*> prepared;
    ShaderProgram* current;
    bool cullSolids;  // opaque meshes: a solid's back faces are hidden behind its front
    FaceCulling culling = {};
  };
  // Draws `runs` of the job's mesh with these features (clipped to one side of the depth
  // split.y when they have depthSplit, the nearer side where split.x is 1); the triangles drawn.
  int DrawJob(DrawPass& pass, const MeshJob& job, const std::vector<draw::IndexRun>& runs, const GpuMesh& gpu,
              const MeshShaderFeatures& features, const Vector2& split);
  bool IsLargeSurface(const Mesh& mesh, const Matrix4x4& model) const;
  // Of a merged mesh's drawn clusters, those nearer than the shadows' reach and the rest.
  std::pair<std::vector<draw::IndexRun>, std::vector<draw::IndexRun>> SplitRuns(const MeshJob& job) const;
  void DrawMeshes(std::vector<MeshJob>& jobs, const Matrix4x4& view, const Matrix4x4& projection, bool transparent,
                  bool withShadows);
  void DrawParticles(const Camera& camera, const Matrix4x4& viewProjection, float fraction);
  void DrawTextMeshes(const Camera& camera, const Matrix4x4& viewProjection);
  Matrix4x4 PlacementOf(const MeshDrawItem& item) const;

  GpuMeshCache& meshes_;
  GpuTextureCache& textures_;
  SpriteBatch& batch_;
  TextRenderer& text_;
  MeshPrograms meshPrograms_;
  enum SkyProgram { kSkyGradient, kSkyClouds, kSkyTextured, kSkyLooks };
  ShaderProgram skyPrograms_[kSkyLooks];
  GLuint skyVao_ = 0;
  GLuint noise_ = 0;  // see noise_texture.h
  GLuint cloudNoise_ = 0;
  Vector2 cloudShift_{1e9f, 1e9f};  // of cloudNoise_'s green channel, in texels
  ShadowMap shadows_;
  int shadowMode_ = 0;
  bool fineGrain_ = true;
  Vector3 sunTravel_;
  Color sunColor_{1.0f, 0.96f, 0.88f, 1.0f};
  SceneDrawStats stats_;
  std::unordered_map<const Renderer*, Matrix4x4> ikPlacements_;
  Material defaultSky_{"Skybox/Default"};
  SkyLook sky_;      // of the camera being drawn
  Vector3 eye_;
  float drawDistance_ = 1e9f;
  bool fogged_ = true;  // the camera being drawn sees fog
  bool timePasses_ = false;
  PassClock clock_;
};

}  // namespace engine
