/*
 * Draws a frame in layers that share one sprite batch and text renderer. The 3D view goes into an
 * offscreen target at the scaled size, passes through depth of field, and is then smoothed, scaled
 * or blitted into the caller's framebuffer. The interface and then the overlays are drawn over it
 * at full size. Init must succeed before Render or Capture draws anything, and the statistics are
 * rebuilt on each Render, including one made for a capture.
 */
#include "platform/window/frame_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "platform/window/draw_settings.h"

namespace engine {

// The caches, batch and text renderer are declared ahead of the drawers, so they are constructed
// before being passed here.
FrameRenderer::FrameRenderer()
    : scene_(meshes_, textures_, batch_, text_), ui_(textures_, batch_, text_), overlay_(textures_, batch_, text_) {}

FrameRenderer::~FrameRenderer() = default;

bool FrameRenderer::Init(std::string& error) {
  if (!batch_.Init(error)) return false;
  if (!scene_.Init(error)) return false;
  if (!fxaa_.Init(error)) return false;
  // Without it the picture stays sharp; the game goes on.
  if (std::string why; !depthOfField_.Init(why)) Debug::LogError("Drawing: no depth of field: " + why);
  ready_ = true;
  return true;
}

void FrameRenderer::Render(GLuint target, int width, int height) {
  stats_ = FrameStats{};
  if (!ready_ || width < 1 || height < 1) return;
  if (ScreenSize::width() != width || ScreenSize::height() != height) ScreenSize::Set(width, height);
  clock_.Start(timePasses_);
  DrawSettings settings = CurrentDrawSettings();
  stats_.resolutionScale = settings.resolutionScale;
  // At 1280x720 a scale of 0.5 gives 640x360; the lower limit of one pixel keeps a tiny window
  // from asking for an empty target.
  int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(width) * settings.resolutionScale)));
  int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(height) * settings.resolutionScale)));
  // If the target cannot be made, the 3D view is left out but the interface and overlays are still
  // drawn.
  if (sceneTarget_.Ensure(sw, sh, settings.msaaSamples)) {
    sceneTarget_.Bind();
    scene_.Draw(sw, sh, settings);
    stats_.scene = scene_.stats();
    clock_.Lap();  // the view's own passes are timed by the scene drawer
    const RenderTarget& picture = depthOfField_.Apply(sceneTarget_);
    // Apply can hand back the very target it was given, so the address tells whether another
    // picture took its place.
    stats_.depthOfField = &picture != &sceneTarget_;
    // FXAA scales as it filters, so it needs no copy afterwards. The blit is left for a picture
    // already at full size or one without a colour texture to sample.
    if (settings.fxaa && picture.colorTexture()) {
      fxaa_.Apply(picture.colorTexture(), sw, sh, target, width, height);
      stats_.fxaa = true;
    } else if (picture.colorTexture() && (picture.width() != width || picture.height() != height)) {
      fxaa_.Copy(picture.colorTexture(), target, width, height);
    } else {
      picture.BlitTo(target, 0, 0, width, height);
    }
    stats_.postMs = clock_.Lap();
    stats_.postCpuMs = clock_.lapCpuMs();
  }
  glBindFramebuffer(GL_FRAMEBUFFER, target);
  // The batch's counter also holds earlier draws, so the interface's share is taken as a
  // difference.
  size_t batchDraws = batch_.drawCalls();
  if (EventSystem* events = World::current().FindService<EventSystem>()) {
    ui_.Draw(events->CollectDrawList(), width, height);
    stats_.uiItems = ui_.drawnItems();
  }
  std::vector<OverlayBox> boxes = PlatformOverlay::Build(width, height);
  if (!cornerText_.empty()) {
    OverlayBox corner;
    corner.name = "corner.text";
    int fontSize = std::max(12, std::min(width, height) / 40);
    float w = static_cast<float>(fontSize) * 0.62f * static_cast<float>(cornerText_.size()) + 12.0f;
    float h = static_cast<float>(fontSize) + 8.0f;
    // Here y grows upwards, so this leaves a gap of 4 pixels under the top edge.
    corner.rect = Rect(4, static_cast<float>(height) - h - 4, w, h);
    corner.color = Color(0, 0, 0, 0.55f);
    corner.text = cornerText_;
    corner.fontSize = fontSize;
    boxes.push_back(std::move(corner));
  }
  overlay_.Draw(boxes, width, height);
  stats_.overlayBoxes = static_cast<int>(boxes.size());
  stats_.uiDrawCalls = static_cast<int>(batch_.drawCalls() - batchDraws);
  stats_.uiMs = clock_.Lap();
  stats_.uiCpuMs = clock_.lapCpuMs();
  meshes_.Collect();
  textures_.Collect();
  gl::CheckErrors("frame");
}

RgbaImage FrameRenderer::Capture(int width, int height) {
  if (!ready_ || !captureTarget_.Ensure(width, height, 0)) return {};
  Render(captureTarget_.framebuffer(), width, height);
  glFinish();
  return captureTarget_.Read();
}

}  // namespace engine
