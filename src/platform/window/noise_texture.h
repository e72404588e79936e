#pragma once
// A tiling texture of smooth fractal noise, made in code when the drawer starts: the sky's
// clouds and the road's and ground's grain read it instead of computing noise per pixel,
// which on a software renderer costs more than the rest of the shading together.
#include <cstdint>
#include <vector>

#include "platform/window/gl.h"

namespace engine {

// The texels, kSize x kSize, row by row: four octaves of value noise whose coarsest lattice
// is kPeriod cells across the tile (so it tiles), summed and scaled to 0..255.
inline constexpr int kNoiseSize = 256;
inline constexpr int kNoisePeriod = 32;
std::vector<uint8_t> NoiseTexels(uint32_t seed = 1);

// The texture made from NoiseTexels (one red channel, repeating, mipmapped); 0 on failure.
GLuint MakeNoiseTexture();

// The sky's clouds read their cover and, a little towards the sun, their shading: two reads of
// the noise a fixed step apart. This pairs them in one texel (red: the noise, green: the
// noise `dx`, `dy` texels on, filtered), so the sky pays for one read. Row by row, two
// bytes a texel.
std::vector<uint8_t> ShiftedNoisePair(const std::vector<uint8_t>& noise, float dx, float dy);
// Makes (texture 0) or remakes that pair's texture, laid out as MakeNoiseTexture's;
// returns the texture.
GLuint UpdateCloudTexture(GLuint texture, float dx, float dy);

}  // namespace engine
