#pragma once
// Draws the platform overlay's boxes (see platform_overlay.h) on top of everything.
#include <vector>

#include "platform/window/gpu_resources.h"
#include "platform/window/platform_overlay.h"
#include "platform/window/sprite_batch.h"
#include "platform/window/text_renderer.h"

namespace engine {

class OverlayDrawer {
 public:
  OverlayDrawer(GpuTextureCache& textures, SpriteBatch& batch, TextRenderer& text)
      : textures_(textures), batch_(batch), text_(text) {}
  void Draw(const std::vector<OverlayBox>& boxes, int width, int height);

 private:
  GpuTextureCache& textures_;
  SpriteBatch& batch_;
  TextRenderer& text_;
};

}  // namespace engine
