#pragma once
// Draws laid-out text through a sprite batch, keeping the glyph atlas's texture current.
#include <memory>
#include <string>

#include "platform/render/matrix4x4.h"
#include "platform/window/glyph_atlas.h"
#include "platform/window/sprite_batch.h"
#include "platform/window/text_layout.h"

namespace engine {

class TextRenderer {
 public:
  explicit TextRenderer(std::string fontDirectory = "");
  TextRenderer(const TextRenderer&) = delete;
  TextRenderer& operator=(const TextRenderer&) = delete;
  ~TextRenderer();

  GlyphAtlas& atlas() { return atlas_; }

  // Text in a rectangle given by its corners (bottom-left, top-left, top-right,
  // bottom-right) in the space of `viewProjection`; the box is laid out at `pixelScale`
  // pixels per unit of that space along its edges. Its glyphs stay in the batch, so the
  // texts of an interface go out in one draw; the caller flushes the batch at the end.
  void DrawInBox(SpriteBatch& batch, const Matrix4x4& viewProjection, const std::string& text, const TextBoxStyle& style,
                 const Vector3 corners[4], const Color& color);
  // A laid-out block placed by `placement`, which maps layout pixels (x right, y up, z 0)
  // into the space of `viewProjection`; drawn at once (the batch is flushed).
  void DrawLayout(SpriteBatch& batch, const Matrix4x4& viewProjection, const TextLayout& layout,
                  const Matrix4x4& placement, const Color& color);

 private:
  GLuint AtlasTexture();
  void AddLayout(SpriteBatch& batch, const Matrix4x4& viewProjection, const TextLayout& layout,
                 const Matrix4x4& placement, const Color& color);
  GlyphAtlas atlas_;
  GLuint texture_ = 0;
  uint64_t uploadedVersion_ = 0;
  int uploadedSize_ = 0;
};

}  // namespace engine
