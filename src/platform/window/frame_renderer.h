#pragma once
// One whole frame of the current World as a player sees it: the 3D view (at the quality
// level's resolution, antialiasing and shadows), the interface canvases on top at full
// resolution, and the platform overlays (banners, consent form, full-screen ads) over all.
// Needs a current GL 3.3 core context for its whole life.
#include <memory>
#include <string>

#include "platform/window/depth_of_field_pass.h"
#include "platform/window/fxaa_pass.h"
#include "platform/window/gpu_resources.h"
#include "platform/window/overlay_drawer.h"
#include "platform/window/pass_clock.h"
#include "platform/window/png_writer.h"
#include "platform/window/render_target.h"
#include "platform/window/scene_drawer.h"
#include "platform/window/sprite_batch.h"
#include "platform/window/text_renderer.h"
#include "platform/window/ui_drawer.h"

namespace engine {

struct FrameStats {
  SceneDrawStats scene;
  int uiItems = 0;
  int overlayBoxes = 0;
  float resolutionScale = 1;
  bool fxaa = false;
  // With pass timing on (SetPassTiming): milliseconds of the antialiasing or scaling copy to
  // the target, and of the interface and overlays; the 3D view's own are in `scene`.
  double postMs = 0, uiMs = 0;
  double postCpuMs = 0, uiCpuMs = 0;  // the process's CPU time in each
  int uiDrawCalls = 0;                // of the interface and overlays
  bool depthOfField = false;
};

class FrameRenderer {
 public:
  FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;
  ~FrameRenderer();

  // False, with the reason, when the shaders do not build on this driver.
  bool Init(std::string& error);

  // Draws into framebuffer `target` (0: the window) of width x height pixels. The screen
  // size the game sees (ScreenSize) is set to that size first, so the interface lays out
  // for it.
  void Render(GLuint target, int width, int height);
  // Renders a frame offscreen and reads it back (screenshots, tests).
  RgbaImage Capture(int width, int height);
  const FrameStats& stats() const { return stats_; }
  // A line drawn over everything at the top-left corner (the frame-rate counter); empty for none.
  void SetCornerText(std::string text) { cornerText_ = std::move(text); }
  SceneDrawer& scene() { return scene_; }
  // Waits for the GL after each pass to time it apart (the render benchmark's breakdown).
  void SetPassTiming(bool on) {
    timePasses_ = on;
    scene_.SetPassTiming(on);
  }
  TextRenderer& text() { return text_; }

 private:
  GpuMeshCache meshes_;
  GpuTextureCache textures_;
  SpriteBatch batch_;
  TextRenderer text_;
  SceneDrawer scene_;
  UiDrawer ui_;
  OverlayDrawer overlay_;
  FxaaPass fxaa_;
  DepthOfFieldPass depthOfField_;
  RenderTarget sceneTarget_;
  RenderTarget captureTarget_;
  FrameStats stats_;
  std::string cornerText_;
  bool ready_ = false;
  bool timePasses_ = false;
  PassClock clock_;
};

}  // namespace engine
