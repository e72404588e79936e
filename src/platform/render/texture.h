#pragma once
// Textures made from RGBA8 pixels, and sprites cut from them. Row 0 is the bottom row, as
// texture coordinates run (v = 0 at the bottom); decoders that deliver the top row first say so
// when loading. The drawer uploads a texture again whenever its version changes (Apply).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/rect.h"

namespace engine {

struct Color32 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  constexpr bool operator==(const Color32& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  static Color32 FromColor(const Color& c);
  Color ToColor() const;
};

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp, Mirror };

class Texture2D {
 public:
  static constexpr int kMaxSize = 8192;

  // A texture of that size, transparent black. A size outside 1..kMaxSize gives an empty
  // (0 x 0) texture and an error line, never a crash.
  Texture2D(int width, int height);
  static std::shared_ptr<Texture2D> Create(int width, int height) { return std::make_shared<Texture2D>(width, height); }

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }
  const std::vector<uint8_t>& pixels() const { return pixels_; }  // width * height * 4 bytes
  uint64_t version() const { return version_; }

  // Out-of-range reads give clear; out-of-range writes are ignored.
  Color32 GetPixel32(int x, int y) const;
  Color GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
  void SetPixel32(int x, int y, Color32 c);
  void SetPixel(int x, int y, const Color& c) { SetPixel32(x, y, Color32::FromColor(c)); }
  void Fill(const Color& c);
  // Replaces every pixel; false (and an error line, pixels unchanged) when the byte count is
  // not width * height * 4.
  bool LoadRawTextureData(const std::vector<uint8_t>& rgba, bool topRowFirst = false);
  // Resizes and replaces the pixels in one step (a downloaded image).
  bool LoadImage(int width, int height, const std::vector<uint8_t>& rgba, bool topRowFirst = true);
  // Marks the pixels changed so the drawer uploads them again.
  void Apply() { ++version_; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;

  // Generated textures (no image files are shipped).
  static std::shared_ptr<Texture2D> Solid(int width, int height, const Color& c);
  static std::shared_ptr<Texture2D> Checker(int width, int height, int cell, const Color& a, const Color& b);
  static std::shared_ptr<Texture2D> VerticalGradient(int width, int height, const Color& bottom, const Color& top);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<uint8_t> pixels_;
  uint64_t version_ = 1;
};

class Sprite {
 public:
  // A sprite over `rect` (pixels) of the texture. Null (and an error line) when the texture is
  // missing or the rectangle does not lie inside it.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                        const Vector2& pivot = {0.5f, 0.5f}, float pixelsPerUnit = 100.0f);
  // The whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture2D> texture);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  const Rect& rect() const { return rect_; }
  const Vector2& pivot() const { return pivot_; }  // 0..1 within rect
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // The rectangle in texture coordinates (0..1).
  Rect uvRect() const;
  std::string name;

 private:
  Sprite() = default;
  std::shared_ptr<Texture2D> texture_;
  Rect rect_;
  Vector2 pivot_{0.5f, 0.5f};
  float pixelsPerUnit_ = 100.0f;
};

}  // namespace engine
