/*
 * Turns font names and code points into glyph bitmaps packed in one square of coverage bytes. A
 * caller first gets a face index, then uses it for metrics, kerning and glyphs. A glyph asked for
 * the first time is rendered by FreeType, given a spot on the current shelf and copied into the
 * pixels. FreeType keeps the pixel size on the face itself, so the calls that depend on it set it
 * first. The version and generation counters tell users when to upload the pixels again and when
 * stored positions are void.
 */
#include "platform/window/glyph_atlas.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "platform/ui/graphic.h"

namespace engine {

namespace {
constexpr int kMaxAtlasSize = 2048;
// Empty pixels between neighbours, so that filtered sampling at a glyph's edge does not pick up
// the next one.
constexpr int kPadding = 1;

FT_Library Lib(void* p) { return static_cast<FT_Library>(p); }

bool FileExists(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  return f.good();
}

int ClampSize(int px) { return std::clamp(px, GlyphAtlas::kMinPixelSize, GlyphAtlas::kMaxPixelSize); }
}  // namespace

// Owns one FreeType face, shared by the names and styles that resolve to the same file.
struct GlyphAtlas::FaceEntry {
  FT_Face face = nullptr;
  std::string file;
  int currentSize = 0;
  ~FaceEntry() {
    if (face) FT_Done_Face(face);
  }
  // currentSize starts at 0, below the smallest clamped size of 1, so the first call always
  // reaches FreeType.
  void SetSize(int px) {
    if (px == currentSize) return;
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
    currentSize = px;
  }
};

const char* GlyphAtlas::DefaultFontDirectory() { return "/usr/share/fonts/truetype/dejavu"; }

GlyphAtlas::GlyphAtlas(std::string fontDirectory) : directory_(std::move(fontDirectory)) {
  if (directory_.empty()) {
    // A variable that is set but empty counts as unset.
    const char* env = std::getenv("BIKERACE_FONT_DIR");
    directory_ = env && *env ? env : DefaultFontDirectory();
  }
  directories_ = {directory_};
  if (directory_ == DefaultFontDirectory())
    for (const char* more : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/truetype/font-awesome"})
      directories_.push_back(more);
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) {
    Debug::LogError("Fonts: FreeType could not start; texts will not be drawn");
    lib = nullptr;
  }
  library_ = lib;
  pixels_.assign(static_cast<size_t>(size_) * static_cast<size_t>(size_), 0);
}

GlyphAtlas::~GlyphAtlas() {
  // Faces must go before their library: FT_Done_FreeType frees the faces it still has, and the
  // entries would then free them a second time when the members are destroyed.
  faces_.clear();
  if (library_) FT_Done_FreeType(Lib(library_));
}

// Tries the asked font in every directory before DejaVuSans, and all suffixes in one directory
// before the next. Bold "Foo" looks for Foo-Bold.ttf, Foo.ttf and Foo-Regular.ttf, so an upright
// Foo is preferred to a bold DejaVuSans, and an upright file in an earlier directory to a bold one
// in a later. Returns an empty text when nothing exists.
std::string GlyphAtlas::ResolveFile(const std::string& fontName, FontStyle style) const {
  // DejaVu's sans and mono families call their slanted faces "Oblique", the serif "Italic".
  std::vector<std::string> suffixes;
  switch (style) {
    case FontStyle::Bold: suffixes = {"-Bold"}; break;
    case FontStyle::Italic: suffixes = {"-Oblique", "-Italic"}; break;
    case FontStyle::BoldAndItalic: suffixes = {"-BoldOblique", "-BoldItalic"}; break;
    case FontStyle::Normal: break;
  }
  suffixes.push_back("");
  suffixes.push_back("-Regular");  // Noto names its upright face
  std::string base = fontName;
  if (base.size() > 4 && base.compare(base.size() - 4, 4, ".ttf") == 0) base.resize(base.size() - 4);
  // Only plain file names: a font name never reaches outside the font directory.
  if (base.find('/') != std::string::npos || base.find("..") != std::string::npos) base.clear();
  for (const std::string& name : {base, std::string("DejaVuSans")}) {
    if (name.empty()) continue;
    for (const std::string& dir : directories_)
      for (const std::string& s : suffixes) {
        std::string path = dir + "/" + name + s + ".ttf";
        if (FileExists(path)) return path;
      }
  }
  return "";
}

// The result is remembered per name and style, failures included, so files are searched and
// problems logged once per pair. Indices stay valid for the atlas's life because faces are only
// ever appended.
int GlyphAtlas::Face(const std::string& fontName, FontStyle style) {
  auto key = std::make_pair(fontName, static_cast<int>(style));
  auto it = faceByName_.find(key);
  if (it != faceByName_.end()) return it->second;
  int result = -1;
  if (!library_) {
    faceByName_[key] = -1;
    return -1;
  }
  std::string file = ResolveFile(fontName, style);
  if (file.empty()) {
    Debug::LogError("Fonts: no font file for '" + fontName + "' or DejaVuSans in " + directory_ +
                    " (install fonts-dejavu-core); its texts will not be drawn");
  } else {
    // A style without a file of its own resolves to the upright file, which may already be open
    // under another key.
    for (size_t i = 0; i < faces_.size(); ++i)
      if (faces_[i]->file == file) result = static_cast<int>(i);
    if (result < 0) {
      auto entry = std::make_unique<FaceEntry>();
      if (FT_New_Face(Lib(library_), file.c_str(), 0, &entry->face) != 0) {
        entry->face = nullptr;
        Debug::LogError("Fonts: " + file + " could not be read as a font; its texts will not be drawn");
      } else {
        entry->file = file;
        faces_.push_back(std::move(entry));
        result = static_cast<int>(faces_.size()) - 1;
      }
    }
    if (result >= 0 && fontName != "DejaVuSans" && file.find("/" + fontName) == std::string::npos)
      Debug::LogWarning("Fonts: '" + fontName + "' is not installed; using " + file);
  }
  faceByName_[key] = result;
  return result;
}

// Asks the resolver before Face, so that a missing icon font is not reported as a replaced one.
int GlyphAtlas::IconFace() {
  if (iconFace_ != -2) return iconFace_;
  iconFace_ = -1;
  std::string file = ResolveFile(kIconFont, FontStyle::Normal);
  // The resolver falls back to DejaVu; only the icon font itself will do here.
  if (file.find(kIconFont) == std::string::npos) return iconFace_;
  iconFace_ = Face(kIconFont, FontStyle::Normal);
  return iconFace_;
}

FontMetrics GlyphAtlas::Metrics(int face, int pixelSize) {
  FontMetrics m;
  if (face < 0 || face >= static_cast<int>(faces_.size())) return m;
  FaceEntry& f = *faces_[static_cast<size_t>(face)];
  f.SetSize(ClampSize(pixelSize));
  const FT_Size_Metrics& sm = f.face->size->metrics;
  // FreeType gives these in 1/64 pixel: 1216 becomes 19 pixels. Its descender is negative below
  // the baseline, hence the sign change on the next line.
  m.ascender = static_cast<float>(sm.ascender) / 64.0f;
  m.descender = static_cast<float>(-sm.descender) / 64.0f;
  m.lineHeight = static_cast<float>(sm.height) / 64.0f;
  return m;
}

float GlyphAtlas::Kerning(int face, int pixelSize, char32_t left, char32_t right) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return 0;
  FaceEntry& f = *faces_[static_cast<size_t>(face)];
  if (!FT_HAS_KERNING(f.face)) return 0;
  f.SetSize(ClampSize(pixelSize));
  FT_Vector k{};
  FT_Get_Kerning(f.face, FT_Get_Char_Index(f.face, left), FT_Get_Char_Index(f.face, right), FT_KERNING_DEFAULT, &k);
  return static_cast<float>(k.x) / 64.0f;
}

// The pointer refers to a map entry: later insertions leave it valid, but a Reset, which any later
// Get may cause, destroys it. Compare generation() before using a kept one.
const Glyph* GlyphAtlas::Get(int face, int pixelSize, char32_t codePoint) {
  if (face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
  int px = ClampSize(pixelSize);
  // The key holds the requested face even when the icon face supplies the bitmap, so the next
  // lookup hits without asking the font again.
  auto key = std::make_tuple(face, px, codePoint);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return &it->second;

  FaceEntry* chosen = faces_[static_cast<size_t>(face)].get();
  if (codePoint >= 0xE000 && codePoint <= 0xF8FF && FT_Get_Char_Index(chosen->face, codePoint) == 0) {
    int icons = IconFace();
    if (icons >= 0) chosen = faces_[static_cast<size_t>(icons)].get();
  }
  FaceEntry& f = *chosen;
  f.SetSize(px);
  Glyph g;
  if (FT_Load_Char(f.face, codePoint, FT_LOAD_RENDER) == 0) {
    // The slot belongs to the face and is overwritten by its next load, so everything needed is
    // copied out here.
    FT_GlyphSlot slot = f.face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.bearingX = slot->bitmap_left;
    g.bearingY = slot->bitmap_top;
    g.advance = static_cast<float>(slot->advance.x) / 64.0f;
    if (g.width > 0 && g.height > 0 && bm.pixel_mode == FT_PIXEL_MODE_GRAY) {
      int x = 0, y = 0;
      if (!Place(g.width, g.height, x, y)) {
        // Full at the largest size: start over with only what is asked for from now on.
        Reset();
        return Get(face, pixelSize, codePoint);
      }
      g.atlasX = x;
      g.atlasY = y;
      for (int row = 0; row < g.height; ++row) {
        // Rows are pitch bytes apart, which can be more than the glyph's width.
        const uint8_t* src = bm.buffer + static_cast<ptrdiff_t>(row) * bm.pitch;
        uint8_t* dst = pixels_.data() + static_cast<size_t>(y + row) * static_cast<size_t>(size_) + static_cast<size_t>(x);
        std::copy(src, src + g.width, dst);
      }
      ++version_;
    } else {
      // A space, or a bitmap that is not 8-bit grey, takes no atlas room but keeps its advance.
      g.width = g.height = 0;
    }
  }
  // A code point that failed to load is stored too, as an empty glyph with no advance, and is not
  // tried again until a Reset.
  return &glyphs_.emplace(key, g).first->second;
}

// Fills shelves from left to right and top to bottom. With a 512 atlas, shelfX_ at 500 and a glyph
// 20 wide, 500 + 20 + 1 passes 512, so a new shelf opens; if the old one began at 1 and was 14
// high, the new one begins at 16. When the height runs out the atlas doubles and the same shelf is
// tried again. False means the caller has to Reset.
bool GlyphAtlas::Place(int w, int h, int& x, int& y) {
  if (w + 2 * kPadding > kMaxAtlasSize || h + 2 * kPadding > kMaxAtlasSize) return false;
  for (;;) {
    if (shelfX_ + w + kPadding > size_) {
      shelfY_ += shelfHeight_ + kPadding;
      shelfX_ = kPadding;
      shelfHeight_ = 0;
    }
    if (shelfY_ + h + kPadding <= size_) break;
    if (size_ >= kMaxAtlasSize) return false;
    Grow();
  }
  x = shelfX_;
  y = shelfY_;
  shelfX_ += w + kPadding;
  shelfHeight_ = std::max(shelfHeight_, h);
  return true;
}

// The generation stays the same because pixel positions hold, but texture coordinates worked out
// from the old size no longer do.
void GlyphAtlas::Grow() {
  // Rows keep their place (row 0 at the top), so glyphs already made stay valid.
  int bigger = size_ * 2;
  std::vector<uint8_t> grown(static_cast<size_t>(bigger) * static_cast<size_t>(bigger), 0);
  for (int row = 0; row < size_; ++row)
    std::copy_n(pixels_.data() + static_cast<size_t>(row) * static_cast<size_t>(size_), size_,
                grown.data() + static_cast<size_t>(row) * static_cast<size_t>(bigger));
  pixels_ = std::move(grown);
  size_ = bigger;
  ++version_;
}

// Faces and the grown size are kept; only glyphs and their pixels go. Raising the generation is
// what tells callers that their stored positions are void.
void GlyphAtlas::Reset() {
  glyphs_.clear();
  std::fill(pixels_.begin(), pixels_.end(), 0);
  shelfX_ = shelfY_ = kPadding;
  shelfHeight_ = 0;
  ++version_;
  ++generation_;
}

std::u32string DecodeUtf8(const std::string& text) {
  std::u32string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  // The smallest code point allowed for each number of continuation bytes; a lower one is an
  // overlong form and is refused. C0 80 decodes to 0, below 0x80, and so gives U+FFFD.
  static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
  for (size_t i = 0; i < n;) {
    unsigned char c = s[i];
    size_t extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      out.push_back(c);
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The last continuation byte must lie inside the text, so a sequence cut off at the end is
    // malformed. For E2 82 AC the lead gives 2, then 0x82, then 0x20AC.
    bool ok = i + extra < n;
    for (size_t k = 1; ok && k <= extra; ++k) {
      unsigned char cc = s[i + k];
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(0xFFFD);  // one replacement per bad lead byte; resynchronise on the next
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

}  // namespace engine
