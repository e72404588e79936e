/*
 * Paints the overlay boxes in list order, so later boxes cover earlier ones. For each box a plain
 * white texture tinted with the box colour gives the fill, then the text goes on top through the
 * same batch.
 */
#include "platform/window/overlay_drawer.h"

#include "platform/window/ui_drawer.h"

namespace engine {

void OverlayDrawer::Draw(const std::vector<OverlayBox>& boxes, int width, int height) {
  if (boxes.empty()) return;
  Matrix4x4 projection = UiDrawer::ScreenProjection(width, height);
  glViewport(0, 0, width, height);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.6 over 1 gives 0.6 + 1 *
  // 0.4 = 1, where the colour factors would give 0.76.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  for (const OverlayBox& b : boxes) {
    Vector3 corners[4] = {{b.rect.xMin(), b.rect.yMin(), 0},
                          {b.rect.xMin(), b.rect.yMax(), 0},
                          {b.rect.xMax(), b.rect.yMax(), 0},
                          {b.rect.xMax(), b.rect.yMin(), 0}};
    if (b.color.a > 0) {
      batch_.Begin(projection, textures_.white(), SpriteMode::Texture);
      batch_.Quad({corners[0], {0, 0}, b.color}, {corners[1], {0, 1}, b.color}, {corners[2], {1, 1}, b.color},
                  {corners[3], {1, 0}, b.color});
    }
    if (!b.text.empty()) {
      TextBoxStyle style;
      style.pixelSize = b.fontSize > 0 ? b.fontSize : 16;
      style.alignment = b.alignment;
      style.fontStyle = FontStyle::Bold;
      text_.DrawInBox(batch_, projection, b.text, style, corners, b.textColor);
    }
  }
  // Flushed while blending is still on, so quads left in the batch blend like the rest.
  batch_.Flush();
  glDisable(GL_BLEND);
}

}  // namespace engine
