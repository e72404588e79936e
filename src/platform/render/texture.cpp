/*
 * Stores images as rows of four bytes per pixel (red, green, blue, alpha), bottom row first, and
 * cuts sprites out of them. The buffer length stays equal to width times height times four, which
 * the pixel offsets rely on. Loading checks sizes before changing anything, so refused data leaves
 * the old image. The pattern makers create a texture, write its pixels and then call Apply. A
 * sprite shares its texture and holds a rectangle checked against it when it was made.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"

namespace engine {

namespace {
// Clamping first keeps the result within a byte, and rounding goes to the nearest step: 0.5 gives
// 127.5, stored as 128.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::lround(Mathf::Clamp01(v) * 255.0f)); }

bool SizeOk(int w, int h) { return w >= 1 && h >= 1 && w <= Texture2D::kMaxSize && h <= Texture2D::kMaxSize; }
}  // namespace

Color32 Color32::FromColor(const Color& c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

Color Color32::ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }

Texture2D::Texture2D(int width, int height) {
  if (!SizeOk(width, height)) {
    Debug::LogError("Texture2D: size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is outside 1.." + std::to_string(kMaxSize) + "; the texture is empty");
    return;
  }
  width_ = width;
  height_ = height;
  // Widened before multiplying, so the product is not computed in int. The zero bytes make a new
  // texture transparent black.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4u, 0);
}

Color32 Texture2D::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // Rows below come first, then the pixels to the left, four bytes each: in a texture 4 wide,
  // pixel (1, 2) starts at (2 * 4 + 1) * 4 = 36.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
  return {pixels_[i], pixels_[i + 1], pixels_[i + 2], pixels_[i + 3]};
}

void Texture2D::SetPixel32(int x, int y, Color32 c) {
  // Writes outside the image are ignored, so a shape may run over the edge.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4u;
  pixels_[i] = c.r;
  pixels_[i + 1] = c.g;
  pixels_[i + 2] = c.b;
  pixels_[i + 3] = c.a;
}

void Texture2D::Fill(const Color& c) {
  Color32 b = Color32::FromColor(c);
  // The test is written as i + 3 so that it holds for an empty buffer too, where size() - 3 would
  // wrap around.
  for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
    pixels_[i] = b.r;
    pixels_[i + 1] = b.g;
    pixels_[i + 2] = b.b;
    pixels_[i + 3] = b.a;
  }
}

bool Texture2D::LoadRawTextureData(const std::vector<uint8_t>& rgba, bool topRowFirst) {
  // The empty test is needed as well, because no bytes for an empty texture would match in size.
  if (rgba.size() != pixels_.size() || empty()) {
    Debug::LogError("Texture2D: " + std::to_string(rgba.size()) + " bytes given for a " + std::to_string(width_) +
                    "x" + std::to_string(height_) + " texture (needs " + std::to_string(pixels_.size()) +
                    "); pixels unchanged");
    return false;
  }
  if (!topRowFirst) {
    pixels_ = rgba;
  } else {
    size_t row = static_cast<size_t>(width_) * 4u;
    // Rows are copied in reverse to put the bottom one first: with height 3, row 0 comes from
    // source row 2 and row 2 from source row 0.
    for (int y = 0; y < height_; ++y)
      std::copy_n(rgba.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(height_ - 1 - y) * row), row,
                  pixels_.begin() + static_cast<std::ptrdiff_t>(static_cast<size_t>(y) * row));
  }
  Apply();
  return true;
}

bool Texture2D::LoadImage(int width, int height, const std::vector<uint8_t>& rgba, bool topRowFirst) {
  if (!SizeOk(width, height)) {
    Debug::LogError("Texture2D: image size " + std::to_string(width) + "x" + std::to_string(height) +
                    " refused; pixels unchanged");
    return false;
  }
  size_t need = static_cast<size_t>(width) * static_cast<size_t>(height) * 4u;
  if (rgba.size() != need) {
    Debug::LogError("Texture2D: image of " + std::to_string(width) + "x" + std::to_string(height) + " has " +
                    std::to_string(rgba.size()) + " bytes (needs " + std::to_string(need) + "); pixels unchanged");
    return false;
  }
  width_ = width;
  height_ = height;
  // Resized to the checked byte count, so the size test in LoadRawTextureData passes and its copy
  // replaces the zeros.
  pixels_.assign(need, 0);
  return LoadRawTextureData(rgba, topRowFirst);
}

std::shared_ptr<Texture2D> Texture2D::Solid(int width, int height, const Color& c) {
  auto t = Create(width, height);
  t->Fill(c);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> Texture2D::Checker(int width, int height, int cell, const Color& a, const Color& b) {
  auto t = Create(width, height);
  // A cell of 0 would divide by zero below, so anything under 1 counts as 1.
  cell = std::max(1, cell);
  Color32 ca = Color32::FromColor(a), cb = Color32::FromColor(b);
  // The sum of the cell column and row decides the colour. With cell 8, pixel (0, 0) gives 0 and
  // takes a, (8, 0) gives 1 and takes b, (8, 8) gives 2 and takes a again.
  for (int y = 0; y < t->height(); ++y)
    for (int x = 0; x < t->width(); ++x) t->SetPixel32(x, y, ((x / cell + y / cell) % 2 == 0) ? ca : cb);
  t->Apply();
  return t;
}

std::shared_ptr<Texture2D> Texture2D::VerticalGradient(int width, int height, const Color& bottom, const Color& top) {
  auto t = Create(width, height);
  for (int y = 0; y < t->height(); ++y) {
    // Dividing by height - 1 makes the last row exactly the top colour: with height 5, row 2 gets
    // 0.5. A single row would divide by zero, so it takes the bottom colour.
    float f = t->height() > 1 ? static_cast<float>(y) / static_cast<float>(t->height() - 1) : 0.0f;
    Color c{Mathf::Lerp(bottom.r, top.r, f), Mathf::Lerp(bottom.g, top.g, f), Mathf::Lerp(bottom.b, top.b, f),
            Mathf::Lerp(bottom.a, top.a, f)};
    Color32 b = Color32::FromColor(c);
    for (int x = 0; x < t->width(); ++x) t->SetPixel32(x, y, b);
  }
  t->Apply();
  return t;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect, const Vector2& pivot,
                                       float pixelsPerUnit) {
  if (!texture || texture->empty()) {
    Debug::LogError("Sprite: no texture (or an empty one) to make a sprite from");
    return nullptr;
  }
  // The rectangle must have an area and lie wholly inside, though it may touch the far edge: x 32
  // with width 32 fits a texture 64 wide.
  if (rect.width <= 0 || rect.height <= 0 || rect.x < 0 || rect.y < 0 ||
      rect.xMax() > static_cast<float>(texture->width()) || rect.yMax() > static_cast<float>(texture->height())) {
    Debug::LogError("Sprite: rectangle " + rect.ToString() + " is not inside the " + std::to_string(texture->width()) +
                    "x" + std::to_string(texture->height()) + " texture");
    return nullptr;
  }
  std::shared_ptr<Sprite> s(new Sprite());
  s->texture_ = std::move(texture);
  s->rect_ = rect;
  s->pivot_ = pivot;
  // Zero or negative scales fall back to 100 pixels per unit.
  s->pixelsPerUnit_ = pixelsPerUnit > 0 ? pixelsPerUnit : 100.0f;
  // Read through the sprite, because the texture parameter was moved from above.
  s->name = s->texture_->name;
  return s;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
  // A null texture has no size to read; Create logs the error and returns null.
  if (!texture) return Create(nullptr, {});
  Rect r{0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
  return Create(std::move(texture), r);
}

Rect Sprite::uvRect() const {
  // Create refuses empty textures, so a sprite starts with sizes that can be divided by. For
  // rectangle (32, 0, 32, 64) on a 128 x 64 texture the result is (0.25, 0, 0.25, 1).
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  return {rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h};
}

}  // namespace engine
