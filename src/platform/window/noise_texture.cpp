#include "platform/window/noise_texture.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A hash of a lattice corner, wrapped to the octave's period so the tile repeats.
float Corner(int x, int y, int period, uint32_t seed) {
  x = ((x % period) + period) % period;
  y = ((y % period) + period) % period;
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return static_cast<float>(h & 0xffffu) / 65535.0f;
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Value noise at texel (px, py) for a lattice of `period` cells over the tile.
float ValueNoise(int px, int py, int period, uint32_t seed) {
  float cell = static_cast<float>(kNoiseSize) / static_cast<float>(period);
  float fx = static_cast<float>(px) / cell, fy = static_cast<float>(py) / cell;
  int x0 = static_cast<int>(std::floor(fx)), y0 = static_cast<int>(std::floor(fy));
  float u = Smooth(fx - static_cast<float>(x0)), v = Smooth(fy - static_cast<float>(y0));
  float a = Corner(x0, y0, period, seed), b = Corner(x0 + 1, y0, period, seed);
  float c = Corner(x0, y0 + 1, period, seed), d = Corner(x0 + 1, y0 + 1, period, seed);
  return (a + (b - a) * u) * (1 - v) + (c + (d - c) * u) * v;
}

}  // namespace

std::vector<uint8_t> NoiseTexels(uint32_t seed) {
  std::vector<uint8_t> texels(static_cast<size_t>(kNoiseSize) * kNoiseSize);
  for (int y = 0; y < kNoiseSize; ++y)
    for (int x = 0; x < kNoiseSize; ++x) {
      float sum = 0, amp = 0.5f, total = 0;
      for (int octave = 0, period = kNoisePeriod; octave < 4; ++octave, period *= 2, amp *= 0.5f) {
        sum += ValueNoise(x, y, period, seed + static_cast<uint32_t>(octave)) * amp;
        total += amp;
      }
      float value = std::clamp(sum / total, 0.0f, 1.0f);
      texels[static_cast<size_t>(y) * kNoiseSize + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::lround(value * 255.0f));
    }
  return texels;
}

namespace {

// Filtering and wrap of both noise textures.
void UploadTiling(GLuint texture, GLenum format, GLenum layout, const std::vector<uint8_t>& texels) {
  glBindTexture(GL_TEXTURE_2D, texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(format), kNoiseSize, kNoiseSize, 0, layout, GL_UNSIGNED_BYTE,
               texels.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // The nearest mip level, filtered within it: half the reads of blending two levels, and
  // on noise the step between levels does not show.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  glBindTexture(GL_TEXTURE_2D, 0);
}

// Made once per program: every drawer (a window's, each test's, each benchmark run's) uploads
// the same texels, and making them costs more than the rest of a drawer's start.
const std::vector<uint8_t>& SharedNoiseTexels() {
  static const std::vector<uint8_t> texels = NoiseTexels();
  return texels;
}

}  // namespace

GLuint MakeNoiseTexture() {
  GLuint texture = 0;
  glGenTextures(1, &texture);
  if (texture) UploadTiling(texture, GL_R8, GL_RED, SharedNoiseTexels());
  return texture;
}

std::vector<uint8_t> ShiftedNoisePair(const std::vector<uint8_t>& noise, float dx, float dy) {
  std::vector<uint8_t> pair(static_cast<size_t>(kNoiseSize) * kNoiseSize * 2);
  if (noise.size() != static_cast<size_t>(kNoiseSize) * kNoiseSize) return pair;
  auto at = [&](int x, int y) {
    x = ((x % kNoiseSize) + kNoiseSize) % kNoiseSize;
    y = ((y % kNoiseSize) + kNoiseSize) % kNoiseSize;
    return static_cast<float>(noise[static_cast<size_t>(y) * kNoiseSize + static_cast<size_t>(x)]);
  };
  int ix = static_cast<int>(std::floor(dx)), iy = static_cast<int>(std::floor(dy));
  float fx = dx - static_cast<float>(ix), fy = dy - static_cast<float>(iy);
  for (int y = 0; y < kNoiseSize; ++y)
    for (int x = 0; x < kNoiseSize; ++x) {
      float top = at(x + ix, y + iy) * (1 - fx) + at(x + ix + 1, y + iy) * fx;
      float bottom = at(x + ix, y + iy + 1) * (1 - fx) + at(x + ix + 1, y + iy + 1) * fx;
      size_t i = (static_cast<size_t>(y) * kNoiseSize + static_cast<size_t>(x)) * 2;
      pair[i] = noise[i / 2];
      pair[i + 1] = static_cast<uint8_t>(std::lround(std::clamp(top * (1 - fy) + bottom * fy, 0.0f, 255.0f)));
    }
  return pair;
}

GLuint UpdateCloudTexture(GLuint texture, float dx, float dy) {
  if (!texture) glGenTextures(1, &texture);
  if (texture) UploadTiling(texture, GL_RG8, GL_RG, ShiftedNoisePair(SharedNoiseTexels(), dx, dy));
  return texture;
}

}  // namespace engine
