/*
 * Draws interface items in list order, so later ones cover earlier ones. Images and texts share
 * one batch, which is flushed at the end, after the GL state for flat, blended drawing was set up
 * front.
 */
#include "platform/window/ui_drawer.h"

#include <cmath>

namespace engine {

Matrix4x4 UiDrawer::ScreenProjection(int width, int height) {
  return Matrix4x4::Ortho(0, static_cast<float>(width), 0, static_cast<float>(height), -1, 1);
}

void UiDrawer::Draw(const std::vector<UIDrawItem>& items, int width, int height) {
  drawn_ = 0;
  Matrix4x4 projection = ScreenProjection(width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own source factor of one, so coverage adds up properly: 0.5 over 0.5 gives 0.75,
  // where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const UIDrawItem& item : items) {
    if (item.color.a <= 0) continue;
    if (item.kind == UIDrawItem::Kind::Text) {
      TextBoxStyle style;
      style.font = item.font;
      style.fontStyle = item.fontStyle;
      // Glyphs are laid out at their final pixel size: font size 13 at scale 1.25 is 16.25,
      // rounded to 16.
      style.pixelSize = static_cast<int>(std::lround(static_cast<float>(item.fontSize) * item.pixelScale));
      style.lineSpacing = item.lineSpacing;
      style.alignment = item.alignment;
      style.horizontalOverflow = item.horizontalOverflow;
      style.verticalOverflow = item.verticalOverflow;
      text_.DrawInBox(batch_, projection, item.text, style, item.corners, item.color);
    } else {
      if (item.triangles.size() < 3) continue;
      batch_.Begin(projection, textures_.Get(item.texture), SpriteMode::Texture);
      // One or two vertices left over after the last full triangle are ignored.
      for (size_t i = 0; i + 2 < item.triangles.size(); i += 3) {
        auto v = [&](size_t k) {
          const Image::Vertex& iv = item.triangles[k];
          return SpriteVertex{{iv.position.x, iv.position.y, 0}, iv.uv, item.color};
        };
        batch_.Triangle(v(i), v(i + 1), v(i + 2));
      }
    }
    ++drawn_;
  }
  // Must come before blending is switched off, as the batch may still hold items.
  batch_.Flush();
  glDisable(GL_BLEND);
}

}  // namespace engine
