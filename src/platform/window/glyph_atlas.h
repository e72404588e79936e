#pragma once
// Fonts from Debian's font packages (DejaVu, and Noto and the Font Awesome icons where
// installed), rasterised with FreeType into one glyph atlas (an 8-bit coverage bitmap) that
// the drawer keeps as a texture. Icon code points (the private use area, U+E000 to U+F8FF) that
// a text's own font lacks come from the icon font, so a label can mix an icon and words. Glyphs are made on first use, per
// font, style and pixel size. When the atlas is full it grows, and past its largest size it
// starts over (its generation changes, and callers lay their text out again).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

enum class FontStyle;

struct Glyph {
  int width = 0, height = 0;      // bitmap size in pixels
  int bearingX = 0, bearingY = 0; // from the pen position to the bitmap's left and top edges
  float advance = 0;              // pen movement in pixels
  int atlasX = 0, atlasY = 0;     // bitmap's top-left corner in the atlas (row 0 at the top)
};

struct FontMetrics {
  float ascender = 0;   // above the baseline, pixels
  float descender = 0;  // below the baseline, pixels (positive)
  float lineHeight = 0; // baseline to baseline
};

class GlyphAtlas {
 public:
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 256;
  static const char* DefaultFontDirectory();  // the fonts-dejavu-core directory

  // The directory holding the .ttf files; BIKERACE_FONT_DIR overrides the default. With the
  // default, the Noto and Font Awesome directories are searched after it.
  explicit GlyphAtlas(std::string fontDirectory = "");
  static constexpr const char* kIconFont = "fontawesome-webfont";
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;
  ~GlyphAtlas();

  // A loaded face for the font name and style, or -1 (logged once) when neither it nor the
  // DejaVuSans fallback can be read. Unknown names fall back to DejaVuSans.
  int Face(const std::string& fontName, FontStyle style);
  FontMetrics Metrics(int face, int pixelSize);
  // The glyph of a code point at a pixel size, rasterised now if needed; null only when the
  // face is invalid. Code points the font lacks give its replacement box.
  const Glyph* Get(int face, int pixelSize, char32_t codePoint);
  float Kerning(int face, int pixelSize, char32_t left, char32_t right);

  int size() const { return size_; }                        // the atlas is size x size
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // row 0 at the top
  uint64_t version() const { return version_; }             // changes whenever pixels change
  uint64_t generation() const { return generation_; }       // changes when glyphs move
  size_t glyphCount() const { return glyphs_.size(); }
  const std::string& fontDirectory() const { return directory_; }

 private:
  struct FaceEntry;
  bool Place(int w, int h, int& x, int& y);
  void Grow();
  void Reset();
  std::string ResolveFile(const std::string& fontName, FontStyle style) const;
  int IconFace();

  std::string directory_;
  std::vector<std::string> directories_;  // searched in order, directory_ first
  int iconFace_ = -2;                     // -2 not looked for yet, -1 none
  void* library_ = nullptr;  // FT_Library
  std::vector<std::unique_ptr<FaceEntry>> faces_;
  std::map<std::pair<std::string, int>, int> faceByName_;
  std::map<std::tuple<int, int, char32_t>, Glyph> glyphs_;
  std::vector<uint8_t> pixels_;
  int size_ = 512;
  int shelfX_ = 1, shelfY_ = 1, shelfHeight_ = 0;
  uint64_t version_ = 1;
  uint64_t generation_ = 1;
  bool warnedLibrary_ = false;
};

// UTF-8 to code points; malformed bytes become U+FFFD.
std::u32string DecodeUtf8(const std::string& text);

}  // namespace engine
