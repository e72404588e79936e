#pragma once
// Writes RGBA8 pictures as PNG files (screenshots).
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;  // width * height * 4, row 0 at the top
  // Out-of-range reads give transparent black.
  void Get(int x, int y, uint8_t out[4]) const;
};

// False, with the reason in `error`, when the picture is empty or malformed or the file
// cannot be written (a partly written file is removed).
bool WritePng(const std::string& path, const RgbaImage& image, std::string& error);

}  // namespace engine
