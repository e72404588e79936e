/*
 * Rasterises world x/z coordinates into an RGB buffer and writes it as a PNG. Later drawing
 * overwrites earlier pixels, so Terrain, which fills the whole image, has to come before lines and
 * dots.
 */
#include "map_image.h"

#include <algorithm>
#include <cmath>

#include <stb_image_write.h>

namespace trackgen {

MapImage::MapImage(float minX, float minZ, float maxX, float maxZ, float mpp)
    : minX_(minX), minZ_(minZ), scale_(1.0f / mpp) {
  // The extra pixel keeps the maximum edge inside: 100 m at 2 m per pixel gives 51 columns.
  width_ = static_cast<int>((maxX - minX) * scale_) + 1;
  height_ = static_cast<int>((maxZ - minZ) * scale_) + 1;
  rgb_.assign(static_cast<size_t>(width_) * height_ * 3, 0);
}

bool MapImage::ToPixel(float x, float z, int& px, int& py) const {
  px = static_cast<int>((x - minX_) * scale_);
  py = height_ - 1 - static_cast<int>((z - minZ_) * scale_);  // north up
  return px >= 0 && py >= 0 && px < width_ && py < height_;
}

void MapImage::Plot(int px, int py, unsigned rgb) {
  // Clipping here lets Line and Dot ignore ToPixel's result and draw shapes that are partly
  // outside.
  if (px < 0 || py < 0 || px >= width_ || py >= height_) return;
  unsigned char* p = &rgb_[(static_cast<size_t>(py) * width_ + px) * 3];
  p[0] = (rgb >> 16) & 255;
  p[1] = (rgb >> 8) & 255;
  p[2] = rgb & 255;
}

void MapImage::Terrain(const game::TrackTerrain& t) {
  for (int py = 0; py < height_; ++py)
    for (int px = 0; px < width_; ++px) {
      float x = minX_ + (px + 0.5f) / scale_;
      // Inverse of ToPixel, sampled at the pixel's centre, with the row flipped back.
      float z = minZ_ + (height_ - 1 - py + 0.5f) / scale_;
      float h = t.HeightAt(x, z);
      float hx = t.HeightAt(x + 5, z) - h, hz = t.HeightAt(x, z + 5) - h;
      // Ground rising towards +x is lighter, towards +z darker: a 1 m rise over the 5 m step in x
      // gives 0.9.
      float shade = std::clamp(0.75f + (hx - hz) * 0.15f, 0.3f, 1.2f);
      float k = std::clamp((h - 0.0f) / 200.0f, 0.0f, 1.0f);
      int r = static_cast<int>((60 + 120 * k) * shade), g = static_cast<int>((120 + 60 * k) * shade),
          b = static_cast<int>((60 + 40 * k) * shade);
      Plot(px, py, (std::clamp(r, 0, 255) << 16) | (std::clamp(g, 0, 255) << 8) | std::clamp(b, 0, 255));
    }
}

void MapImage::Line(float x0, float z0, float x1, float z1, unsigned rgb, int thickness) {
  float len = std::hypot(x1 - x0, z1 - z0) * scale_;
  // Two samples per pixel of length leave no gaps; the minimum of 1 avoids dividing by zero when
  // both ends coincide.
  int steps = std::max(1, static_cast<int>(len * 2));
  for (int i = 0; i <= steps; ++i) {
    float t = static_cast<float>(i) / steps;
    int px, py;
    ToPixel(x0 + (x1 - x0) * t, z0 + (z1 - z0) * t, px, py);
    // Integer halving makes the brush odd-sized: thickness 2 and 3 both cover 3 pixels.
    for (int dy = -thickness / 2; dy <= thickness / 2; ++dy)
      for (int dx = -thickness / 2; dx <= thickness / 2; ++dx) Plot(px + dx, py + dy, rgb);
  }
}

void MapImage::Dot(float x, float z, unsigned rgb, int radius) {
  int px, py;
  ToPixel(x, z, px, py);
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Plot(px + dx, py + dy, rgb);
}

bool MapImage::Save(const std::string& path) const {
  return stbi_write_png(path.c_str(), width_, height_, 3, rgb_.data(), width_ * 3) != 0;
}

}  // namespace trackgen
