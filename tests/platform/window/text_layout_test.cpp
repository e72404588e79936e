// Text layout with the real DejaVu font: wrapping, truncation, alignment and UTF-8.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/window/text_layout.h"

namespace engine {
namespace {

// Lays out strings with a glyph atlas and checks the resulting line widths and glyph quads,
// without drawing anything. SetUp skips a test when the font is absent, since the expected ranges
// depend on its metrics. Style supplies a box style, and Left and Right measure the ink of a
// layout from its quads. The tests after the fixture's own cover the decoding of UTF-8 and the
// borrowing of icons from a second font.
class TextLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (atlas_.Face("DejaVuSans", FontStyle::Normal) < 0) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  }
  // The overflow modes keep their defaults, which the tests rely on: lines wrap at the box width,
  // and lines past its height are dropped.
  TextBoxStyle Style(int px, TextAnchor a = TextAnchor::UpperLeft) {
    TextBoxStyle s;
    s.pixelSize = px;
    s.alignment = a;
    return s;
  }
  // The test framework makes a new fixture object for each test, so each starts with an empty
  // atlas.
  GlyphAtlas atlas_;
};

// Returns 1e9 when the layout has no quads.
float Left(const TextLayout& l) {
  float x = 1e9f;
  for (const auto& q : l.quads) x = std::min(x, q.x0);
  return x;
}
float Right(const TextLayout& l) {
  float x = -1e9f;
  for (const auto& q : l.quads) x = std::max(x, q.x1);
  return x;
}

TEST_F(TextLayoutTest, WrapsAtSpacesWithinTheBoxWidth) {
  TextLayout l = LayoutTextInBox(atlas_, "LEVEL COMPLETE NEXT", Style(20), 120, 200);
  ASSERT_GE(l.lineWidths.size(), 2u);
  // The half pixel allows for rounding in the summed advances.
  for (float w : l.lineWidths) EXPECT_LE(w, 120.5f);
  EXPECT_LE(Right(l), 121.0f);
  TextBoxStyle overflow = Style(20);
  overflow.horizontalOverflow = HorizontalWrapMode::Overflow;
  EXPECT_EQ(LayoutTextInBox(atlas_, "LEVEL COMPLETE NEXT", overflow, 120, 200).lineWidths.size(), 1u);
}

TEST_F(TextLayoutTest, AWordWiderThanTheBoxIsCutBetweenLetters) {
  TextLayout l = LayoutTextInBox(atlas_, "WWWWWWWWWWWW", Style(20), 50, 400);
  ASSERT_GE(l.lineWidths.size(), 3u);
  for (float w : l.lineWidths) EXPECT_LE(w, 50.5f);
}

TEST_F(TextLayoutTest, TruncationDropsLinesThatDoNotFitButKeepsTheFirst) {
  TextBoxStyle s = Style(20);
  // Two lines fit in 50 pixels and a third does not, so a line here is between about 17 and 25
  // pixels high.
  EXPECT_EQ(LayoutTextInBox(atlas_, "a\nb\nc\nd", s, 100, 50).lineWidths.size(), 2u);
  EXPECT_EQ(LayoutTextInBox(atlas_, "a\nb\nc\nd", s, 100, 5).lineWidths.size(), 1u);
  s.verticalOverflow = VerticalWrapMode::Overflow;
  EXPECT_EQ(LayoutTextInBox(atlas_, "a\nb\nc\nd", s, 100, 5).lineWidths.size(), 4u);
}

TEST_F(TextLayoutTest, AlignmentPlacesTheTextInItsBox) {
  struct Case {
    TextAnchor anchor;
    float wantLeftMin, wantLeftMax;  // where the ink starts in a 200-wide box
    float wantTopMin, wantTopMax;    // where the ink's top lies in a 100-high box
  };
  for (const Case& c : {Case{TextAnchor::UpperLeft, 0, 4, 85, 100}, Case{TextAnchor::MiddleCenter, 60, 100, 50, 70},
                        Case{TextAnchor::LowerRight, 130, 200, 10, 30}}) {
    TextLayout l = LayoutTextInBox(atlas_, "Lap 1", Style(20, c.anchor), 200, 100);
    float top = -1e9f;
    // y grows upward, so the top of the ink is the largest y1, and UpperLeft gives high values
    // near 100.
    for (const auto& q : l.quads) top = std::max(top, q.y1);
    EXPECT_GE(Left(l), c.wantLeftMin) << static_cast<int>(c.anchor);
    EXPECT_LE(Left(l), c.wantLeftMax) << static_cast<int>(c.anchor);
    EXPECT_GE(top, c.wantTopMin) << static_cast<int>(c.anchor);
    EXPECT_LE(top, c.wantTopMax) << static_cast<int>(c.anchor);
  }
}

TEST_F(TextLayoutTest, BlockAnchorCentresAroundTheOrigin) {
  TextLayout l = LayoutTextBlock(atlas_, "WRONG WAY", "DejaVuSans", FontStyle::Bold, 32, 1, TextAnchor::MiddleCenter,
                                 LineAlignment::Center);
  // Centred ink reaches equally far both ways, as -90 and 90 would. The 3 pixels allow for the
  // blank margins of the first and last letters.
  EXPECT_NEAR(Left(l), -Right(l), 3.0f);
}

TEST_F(TextLayoutTest, UnknownFontFallsBackToDejaVuWithOneWarning) {
  // The log is shared by the whole process, so earlier warnings have to go before counting.
  LogSink::Instance().Clear();
  EXPECT_GE(atlas_.Face("Arial", FontStyle::Normal), 0);
  EXPECT_GE(atlas_.Face("Arial", FontStyle::Normal), 0);
  EXPECT_EQ(LogSink::Instance().Count("'Arial' is not installed"), 1u);
  EXPECT_GE(atlas_.Face("../../etc/passwd", FontStyle::Normal), 0);  // never leaves the font folder
}

TEST_F(TextLayoutTest, AtlasGrowsAndStartsOverWithoutLosingText) {
  // Many large glyphs fill the atlas past its largest size: layouts stay complete.
  std::string text;
  for (char32_t c = 0x41; c < 0x41 + 26; ++c) text.push_back(static_cast<char>(c));
  // Sixteen sizes of 26 letters ask for 416 separate glyphs.
  for (int px = 100; px <= 250; px += 10) {
    // The huge box rules out wrapping and truncation, so a missing quad can only be a lost glyph.
    TextLayout l = LayoutTextInBox(atlas_, text, Style(px), 100000, 100000);
    EXPECT_EQ(l.quads.size(), 26u) << px;
    // Equal generations mean that the quads refer to the atlas as it now stands, not to one since
    // started over.
    EXPECT_EQ(l.atlasGeneration, atlas_.generation());
  }
  EXPECT_EQ(atlas_.size(), 2048);
}

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // C3 A9 decodes as 3 * 64 + 41 = 233, which is U+00E9. In malformed input each offending byte
  // gives its own replacement character, so the three bytes of a surrogate give three.
  const Case cases[] = {
      {"km/h", U"km/h"},
      {"\xC3\xA9t\xC3\xA9", U"\u00e9t\u00e9"},
      {"\xE2\x82\xAC", U"\u20ac"},
      {"\xF0\x9F\x8F\x81", U"\U0001F3C1"},
      {"a\xFFz", U"a\uFFFDz"},
      {"\xC3", U"\uFFFD"},                  // cut short
      {"\xC0\xAF", U"\uFFFD\uFFFD"},        // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// An icon in a label comes from the icon font when the label's own font has no such glyph,
// and the label's font is found in the Noto directory as well as DejaVu's.
TEST(GlyphAtlasFonts, IconsFallBackToTheIconFont) {
  GlyphAtlas atlas;
  int icons = atlas.Face(GlyphAtlas::kIconFont, FontStyle::Normal);
  int noto = atlas.Face("NotoSans", FontStyle::Bold);
  ASSERT_GE(noto, 0);
  // A missing icon font does not have to give a negative index, as Face may fall back to DejaVu;
  // the same index for both names reveals that.
  if (icons < 0 || icons == atlas.Face("DejaVuSans", FontStyle::Normal))
    GTEST_SKIP() << "fonts-font-awesome is not installed";
  // A code point from the private use area, which has no standard character.
  const char32_t eye = 0xF06E;
  const Glyph* direct = atlas.Get(icons, 32, eye);
  const Glyph* borrowed = atlas.Get(noto, 32, eye);
  ASSERT_NE(direct, nullptr);
  ASSERT_NE(borrowed, nullptr);
  EXPECT_GT(borrowed->width, 0);
  // Matching size and advance show that the glyph came from the icon font and is not a placeholder
  // from the label's own.
  EXPECT_EQ(borrowed->width, direct->width);
  EXPECT_EQ(borrowed->height, direct->height);
  EXPECT_FLOAT_EQ(borrowed->advance, direct->advance);
  // Letters stay the label's own.
  EXPECT_NE(atlas.Get(noto, 32, U'A')->advance, atlas.Get(icons, 32, U'A')->advance);
}

}  // namespace
}  // namespace engine
