#pragma once
// Draws the interface canvases over the 3D view: the event system's draw list (images with
// their fill, button tints, canvas-group alpha, texts in the real font) in screen pixels.
#include <vector>

#include "platform/ui/event_system.h"
#include "platform/window/gpu_resources.h"
#include "platform/window/sprite_batch.h"
#include "platform/window/text_renderer.h"

namespace engine {

class UiDrawer {
 public:
  UiDrawer(GpuTextureCache& textures, SpriteBatch& batch, TextRenderer& text)
      : textures_(textures), batch_(batch), text_(text) {}

  // The screen is width x height pixels, origin at the bottom-left.
  void Draw(const std::vector<UIDrawItem>& items, int width, int height);
  int drawnItems() const { return drawn_; }

  static Matrix4x4 ScreenProjection(int width, int height);

 private:
  GpuTextureCache& textures_;
  SpriteBatch& batch_;
  TextRenderer& text_;
  int drawn_ = 0;
};

}  // namespace engine
