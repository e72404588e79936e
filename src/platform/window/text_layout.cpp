/*
 * Turns UTF-8 text into glyph quads in a space where y runs up, either inside a box measured from
 * its bottom-left corner or as a free block around an anchor point. Both entry points clamp the
 * pixel size, resolve the face, break the text into measured lines and give LayoutOnce a callback
 * that places each line. Measuring and emitting both fetch glyphs from the shared atlas, which may
 * start over meanwhile, so the pass is repeated when its generation has changed.
 */
#include "platform/window/text_layout.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

struct Line {
  std::u32string text;
  float width = 0;
};

float MeasureRun(GlyphAtlas& atlas, int face, int px, const std::u32string& s) {
  float w = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const Glyph* g = atlas.Get(face, px, s[i]);
    // A width of 0 passes the width tests in BreakLines, so a glyph that cannot be had does not
    // keep its cutting loop running.
    if (!g) return 0;
    w += g->advance;
    if (i + 1 < s.size()) w += atlas.Kerning(face, px, s[i], s[i + 1]);
  }
  return w;
}

void TrimTrailingSpaces(std::u32string& s) {
  while (!s.empty() && s.back() == U' ') s.pop_back();
}

// Splits at explicit breaks, then (when wrapping) at spaces so no line is wider than maxWidth;
// a word wider than the whole line is broken between characters.
std::vector<Line> BreakLines(GlyphAtlas& atlas, int face, int px, const std::u32string& text, bool wrap, float maxWidth) {
  std::vector<Line> lines;
  std::u32string paragraph;
  auto flushParagraph = [&]() {
    if (!wrap) {
      lines.push_back({paragraph, MeasureRun(atlas, face, px, paragraph)});
      return;
    }
    std::u32string current;
    size_t i = 0;
    bool any = false;
    // The `<=` lets an empty paragraph, or the end after a trailing space, through as one empty
    // word.
    while (i <= paragraph.size()) {
      size_t end = paragraph.find(U' ', i);
      if (end == std::u32string::npos) end = paragraph.size();
      std::u32string word = paragraph.substr(i, end - i);
      std::u32string candidate = current.empty() ? word : current + U' ' + word;
      // The small tolerance keeps rounding in the sums from wrapping text that exactly fills its
      // width.
      if (current.empty() || MeasureRun(atlas, face, px, candidate) <= maxWidth + 0.01f) {
        current = candidate;
      } else {
        TrimTrailingSpaces(current);
        lines.push_back({current, MeasureRun(atlas, face, px, current)});
        any = true;
        current = word;
      }
      // A single word too wide for the line: cut it where it overflows.
      while (current.size() > 1 && MeasureRun(atlas, face, px, current) > maxWidth + 0.01f) {
        // At least one character is taken even if it is too wide, so the loop always advances.
        // With characters 10 wide and a limit of 30, "abcdefgh" gives "abc" and "def", and "gh"
        // stays open for the next word.
        size_t fit = 1;
        while (fit < current.size() && MeasureRun(atlas, face, px, current.substr(0, fit + 1)) <= maxWidth + 0.01f) ++fit;
        lines.push_back({current.substr(0, fit), MeasureRun(atlas, face, px, current.substr(0, fit))});
        any = true;
        current.erase(0, fit);
      }
      i = end + 1;
    }
    // A blank paragraph still yields one empty line, but a trailing space that did not fit adds
    // none.
    if (!current.empty() || !any) lines.push_back({current, MeasureRun(atlas, face, px, current)});
  };
  for (char32_t c : text) {
    if (c == U'\n') {
      flushParagraph();
      paragraph.clear();
    } else if (c != U'\r') {
      paragraph.push_back(c == U'\t' ? U' ' : c);
    }
  }
  flushParagraph();
  return lines;
}

void EmitLine(GlyphAtlas& atlas, int face, int px, const std::u32string& s, float penX, float baseline, TextLayout& out) {
  float inv = 1.0f / static_cast<float>(atlas.size());
  float x = std::round(penX);
  float y = std::round(baseline);
  for (size_t i = 0; i < s.size(); ++i) {
    const Glyph* g = atlas.Get(face, px, s[i]);
    if (!g) return;
    if (g->width > 0 && g->height > 0) {
      GlyphQuad q;
      // Only the quad is snapped to whole pixels; x keeps its fraction so errors do not add up.
      // Advances of 7.4 put the pens at 0, 7, 15 and 22.
      q.x0 = std::round(x) + static_cast<float>(g->bearingX);
      q.x1 = q.x0 + static_cast<float>(g->width);
      q.y1 = y + static_cast<float>(g->bearingY);
      q.y0 = q.y1 - static_cast<float>(g->height);
      q.u0 = static_cast<float>(g->atlasX) * inv;
      q.u1 = static_cast<float>(g->atlasX + g->width) * inv;
      q.vTop = static_cast<float>(g->atlasY) * inv;
      q.vBottom = static_cast<float>(g->atlasY + g->height) * inv;
      out.quads.push_back(q);
    }
    x += g->advance;
    if (i + 1 < s.size()) x += atlas.Kerning(face, px, s[i], s[i + 1]);
  }
}

// Relies on TextAnchor counting row by row in threes: value 5 is column 2, row 1, the right of the
// middle row.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// Lays out once; the caller repeats when the atlas started over in the middle.
template <typename Place>
TextLayout LayoutOnce(GlyphAtlas& atlas, int face, int px, const std::vector<Line>& lines, float lineSpacing, Place place) {
  TextLayout out;
  // Read before EmitLine fetches glyphs, so a restart during emission leaves the layout with an
  // outdated number.
  out.atlasGeneration = atlas.generation();
  FontMetrics m = atlas.Metrics(face, px);
  float step = m.lineHeight * lineSpacing;
  out.blockHeight = step * static_cast<float>(lines.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    out.lineWidths.push_back(lines[i].width);
    float penX = 0, baseline = 0;
    place(i, lines[i].width, m, step, penX, baseline);
    EmitLine(atlas, face, px, lines[i].text, penX, baseline, out);
  }
  return out;
}

}  // namespace

TextLayout LayoutTextInBox(GlyphAtlas& atlas, const std::string& text, const TextBoxStyle& style, float boxWidth,
                           float boxHeight) {
  int px = std::clamp(style.pixelSize, GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize);
  int face = atlas.Face(style.font, style.fontStyle);
  if (face < 0) {
    TextLayout none;
    none.fontMissing = true;
    return none;
  }
  TextLayout out;
  // Quads made before a restart point at old atlas places. The limit ends the loop for a text that
  // makes the atlas start over on every pass; the last result is then returned.
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t generation = atlas.generation();
    std::u32string u = DecodeUtf8(text);
    bool wrap = style.horizontalOverflow == HorizontalWrapMode::Wrap;
    std::vector<Line> lines = BreakLines(atlas, face, px, u, wrap, std::max(1.0f, boxWidth));
    FontMetrics m = atlas.Metrics(face, px);
    float step = m.lineHeight * style.lineSpacing;
    if (style.verticalOverflow == VerticalWrapMode::Truncate && step > 0) {
      // A line may lack up to a quarter of its step: with a step of 20, a height of 55 holds three
      // lines and 54 only two. One line is kept in any case.
      size_t fit = static_cast<size_t>(std::floor((boxHeight + 0.25f * step) / step));
      lines.resize(std::min(lines.size(), std::max<size_t>(1, fit)));
    }
    float blockHeight = step * static_cast<float>(lines.size());
    int col = Column(style.alignment), row = Row(style.alignment);
    // For a box 100 high and a block of 40, the top is at 100, 70 or 40.
    float top = row == 0 ? boxHeight : row == 1 ? (boxHeight + blockHeight) * 0.5f : blockHeight;
    // Spare line height is split evenly above and below the glyphs. Line height 24, ascender 15
    // and descender 5 give 2, so a top of 70 puts the first baseline at 53.
    float lead = (m.lineHeight - (m.ascender + m.descender)) * 0.5f;
    out = LayoutOnce(atlas, face, px, lines, style.lineSpacing,
                                [&](size_t i, float width, const FontMetrics& fm, float st, float& penX, float& baseline) {
                                  penX = col == 0 ? 0 : col == 1 ? (boxWidth - width) * 0.5f : boxWidth - width;
                                  baseline = top - lead - fm.ascender - st * static_cast<float>(i);
                                });
    if (atlas.generation() == generation) break;
  }
  return out;
}

TextLayout LayoutTextBlock(GlyphAtlas& atlas, const std::string& text, const std::string& font, FontStyle fontStyle,
                           int pixelSize, float lineSpacing, TextAnchor anchor, LineAlignment lineAlignment) {
  int px = std::clamp(pixelSize, GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize);
  int face = atlas.Face(font, fontStyle);
  if (face < 0) {
    TextLayout none;
    none.fontMissing = true;
    return none;
  }
  TextLayout out;
  for (int attempt = 0; attempt < 3; ++attempt) {
    uint64_t generation = atlas.generation();
    // Without wrapping the width of 0 is not used; only explicit breaks make lines.
    std::vector<Line> lines = BreakLines(atlas, face, px, DecodeUtf8(text), false, 0);
    float blockWidth = 0;
    for (const Line& l : lines) blockWidth = std::max(blockWidth, l.width);
    FontMetrics m = atlas.Metrics(face, px);
    float step = m.lineHeight * lineSpacing;
    float blockHeight = step * static_cast<float>(lines.size());
    int col = Column(anchor), row = Row(anchor);
    // The anchor is the origin: a block 80 wide starts at 0, -40 or -80.
    float left = col == 0 ? 0 : col == 1 ? -blockWidth * 0.5f : -blockWidth;
    float top = row == 0 ? 0 : row == 1 ? blockHeight * 0.5f : blockHeight;
    float lead = (m.lineHeight - (m.ascender + m.descender)) * 0.5f;
    out = LayoutOnce(atlas, face, px, lines, lineSpacing,
                     [&](size_t i, float width, const FontMetrics& fm, float st, float& penX, float& baseline) {
                       // The anchor moves the whole block, lineAlignment a line within it: a line
                       // of 50 in a block of 80 shifts by 0, 15 or 30.
                       float slack = blockWidth - width;
                       penX = left + (lineAlignment == LineAlignment::Left     ? 0
                                      : lineAlignment == LineAlignment::Center ? slack * 0.5f
                                                                               : slack);
                       baseline = top - lead - fm.ascender - st * static_cast<float>(i);
                     });
    if (atlas.generation() == generation) break;
  }
  return out;
}

}  // namespace engine
