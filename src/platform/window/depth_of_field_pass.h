#pragma once
// Depth of field: blurs the finished 3D view by how far each pixel lies from the focus of the
// main camera's DepthOfField, read back from the depth buffer. It runs only while the main
// camera (tag "MainCamera") is drawn with an enabled DepthOfField; otherwise the view goes
// on as drawn and nothing here is made or drawn.
//
// The blur is a thin lens's: a point at distance d, with the focus at S, focal length f and
// f-number N, spreads over f / (2 N (S - f) tan(fov / 2)) * |d - S| / d of the picture's
// height, capped at a radius a phone's screen still reads as soft.
#include <optional>
#include <string>

#include "platform/window/gl.h"
#include "platform/window/render_target.h"
#include "platform/window/shader_program.h"

namespace engine {

// What the pass needs of the camera and its effect.
struct DepthOfFieldLens {
  float focusDistance = 10;  // metres
  float aperture = 5.6f;     // f-number
  float focalLength = 50;    // millimetres
  float nearClip = 0.3f, farClip = 1000;
  float verticalFieldOfView = 60;  // degrees
};

class DepthOfFieldPass {
 public:
  static constexpr float kMaxRadius = 14.0f;  // pixels of a 720-pixel-high picture

  DepthOfFieldPass() = default;
  DepthOfFieldPass(const DepthOfFieldPass&) = delete;
  DepthOfFieldPass& operator=(const DepthOfFieldPass&) = delete;
  ~DepthOfFieldPass();

  // The main camera's lens when it is drawn now with an enabled effect (a perspective camera).
  static std::optional<DepthOfFieldLens> Wanted();
  // Blur radius in pixels for a point `distance` metres away, in a picture `height` pixels high.
  static float BlurRadius(const DepthOfFieldLens& lens, float distance, int height);

  bool Init(std::string& error);
  // The picture to show: `scene` itself when no depth of field is wanted (or the driver will
  // not make the buffers), else `scene` blurred into a target of this pass.
  const RenderTarget& Apply(const RenderTarget& scene);

 private:
  bool EnsureCopy(int width, int height);
  void ReleaseCopy();

  ShaderProgram program_;
  GLuint vao_ = 0;
  // The scene's colour and depth as textures (its own depth is a renderbuffer).
  GLuint copyFbo_ = 0, copyColor_ = 0, copyDepth_ = 0;
  int copyWidth_ = 0, copyHeight_ = 0;
  RenderTarget blurred_;
  bool ready_ = false;
};

}  // namespace engine
