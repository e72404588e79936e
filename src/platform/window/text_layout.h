#pragma once
// Lays text out into glyph quads: interface texts in their rectangle (alignment, wrapping,
// truncation, line spacing) and 3D texts as a block around their anchor point. Positions are
// pixels with y up; texture coordinates are in the glyph atlas (v = 0 at its top row).
//
// Interface texts follow the usual rules with one kindness: the first line is always kept,
// even in a rectangle too short for it, so a label never vanishes because its box is a pixel
// too small.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/graphic.h"
#include "platform/window/glyph_atlas.h"

namespace engine {

struct GlyphQuad {
  float x0, y0, x1, y1;  // bottom-left and top-right, pixels
  float u0, vBottom, u1, vTop;
};

struct TextLayout {
  std::vector<GlyphQuad> quads;
  std::vector<float> lineWidths;  // of the lines kept
  float blockHeight = 0;
  uint64_t atlasGeneration = 0;   // lay out again when the atlas's generation moves on
  bool fontMissing = false;
};

struct TextBoxStyle {
  std::string font = "DejaVuSans";
  FontStyle fontStyle = FontStyle::Normal;
  int pixelSize = 14;
  float lineSpacing = 1.0f;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
};

// In a box of width x height whose bottom-left corner is the origin.
TextLayout LayoutTextInBox(GlyphAtlas& atlas, const std::string& text, const TextBoxStyle& style, float boxWidth,
                           float boxHeight);

enum class LineAlignment { Left, Center, Right };

// Unwrapped lines placed so that `anchor` of the block lies at the origin; each line aligned
// within the block's width.
TextLayout LayoutTextBlock(GlyphAtlas& atlas, const std::string& text, const std::string& font, FontStyle fontStyle,
                           int pixelSize, float lineSpacing, TextAnchor anchor, LineAlignment lineAlignment);

}  // namespace engine
