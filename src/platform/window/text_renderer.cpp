/*
 * Turns laid-out glyph quads into batch vertices and keeps a GL texture in step with the glyph
 * atlas. Boxed text is laid out first, which may change the atlas, and both drawing paths then
 * meet in AddLayout, which fetches the texture and so triggers any upload that is due. The version
 * and size remembered from the last upload decide whether pixels are sent and whether the storage
 * is made anew.
 */
#include "platform/window/text_renderer.h"

#include <cmath>

namespace engine {

TextRenderer::TextRenderer(std::string fontDirectory) : atlas_(std::move(fontDirectory)) {}

TextRenderer::~TextRenderer() {
  if (texture_) glDeleteTextures(1, &texture_);
}

GLuint TextRenderer::AtlasTexture() {
  // Made at the first draw that has quads, so the texture needs no GL context before then.
  if (!texture_) {
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    gl::SetSampling(GL_LINEAR, GL_CLAMP_TO_EDGE);
  }
  if (uploadedVersion_ != atlas_.version()) {
    glBindTexture(GL_TEXTURE_2D, texture_);
    // Atlas rows are one byte per pixel with no padding. GL's default alignment of 4 would read a
    // row of 6 pixels as 8 bytes and skew the image.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // New storage is needed only when the size changed; otherwise the whole image is rewritten in
    // place.
    if (uploadedSize_ != atlas_.size())
      glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas_.size(), atlas_.size(), 0, GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    else
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas_.size(), atlas_.size(), GL_RED, GL_UNSIGNED_BYTE, atlas_.pixels().data());
    uploadedVersion_ = atlas_.version();
    uploadedSize_ = atlas_.size();
  }
  return texture_;
}

void TextRenderer::DrawInBox(SpriteBatch& batch, const Matrix4x4& viewProjection, const std::string& text,
                             const TextBoxStyle& style, const Vector3 corners[4], const Color& color) {
  if (text.empty() || color.a <= 0) return;
  // The bottom and left edges alone define the box; corners[2] is not read.
  Vector3 across = corners[3] - corners[0];
  Vector3 up = corners[1] - corners[0];
  // Edge lengths become the layout size, so one layout pixel is one unit of this space: corners
  // (10,20), (10,50), (110,50), (110,20) give a box of 100 x 30.
  float width = across.magnitude(), height = up.magnitude();
  if (width <= 0 || height <= 0) return;
  uint64_t atlasBefore = atlas_.version();
  TextLayout layout = LayoutTextInBox(atlas_, text, style, width, height);
  // Glyphs already in the batch were placed in the atlas as it was, which the texture still
  // holds until the next run uploads it: they are drawn first when the layout changed it.
  if (atlas_.version() != atlasBefore) batch.Flush();
  if (layout.fontMissing) return;
  Matrix4x4 placement;
  // Unit axes add no scaling. With the corners above, layout point (5,8) lands at (15,28). The
  // size test earlier keeps these divisions from hitting zero.
  Vector3 ax = across / width, ay = up / height;
  placement(0, 0) = ax.x, placement(1, 0) = ax.y, placement(2, 0) = ax.z;
  placement(0, 1) = ay.x, placement(1, 1) = ay.y, placement(2, 1) = ay.z;
  Vector3 n = Vector3::Cross(ax, ay);
  placement(0, 2) = n.x, placement(1, 2) = n.y, placement(2, 2) = n.z;
  placement(0, 3) = corners[0].x, placement(1, 3) = corners[0].y, placement(2, 3) = corners[0].z;
  AddLayout(batch, viewProjection, layout, placement, color);
}

void TextRenderer::DrawLayout(SpriteBatch& batch, const Matrix4x4& viewProjection, const TextLayout& layout,
                              const Matrix4x4& placement, const Color& color) {
  AddLayout(batch, viewProjection, layout, placement, color);
  batch.Flush();
}

void TextRenderer::AddLayout(SpriteBatch& batch, const Matrix4x4& viewProjection, const TextLayout& layout,
                             const Matrix4x4& placement, const Color& color) {
  if (layout.quads.empty()) return;
  // The argument is evaluated before Begin runs, so a due upload happens ahead of anything Begin
  // does with glyphs already batched.
  batch.Begin(viewProjection, AtlasTexture(), SpriteMode::Glyphs);
  for (const GlyphQuad& q : layout.quads) {
    auto at = [&](float x, float y, float u, float v) {
      return SpriteVertex{placement.MultiplyPoint3x4({x, y, 0}), {u, v}, color};
    };
    batch.Quad(at(q.x0, q.y0, q.u0, q.vBottom), at(q.x0, q.y1, q.u0, q.vTop), at(q.x1, q.y1, q.u1, q.vTop),
               at(q.x1, q.y0, q.u1, q.vBottom));
  }
}

}  // namespace engine
