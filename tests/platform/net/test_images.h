#pragma once
// Small images written in memory with libpng and libjpeg, for decoder and download tests.
#include <cstdint>
#include <string>
#include <vector>

namespace testing_support {

using Bytes = std::vector<uint8_t>;

// A test picture: left half red, right half blue, alpha 255 on top rows and 128 below.
std::vector<uint8_t> TestPictureRgba(int width, int height);

enum class PngLayout { Rgba8, Rgb8, Gray8, GrayAlpha8, Palette8WithTransparency, Rgb16, Rgba8Interlaced };
Bytes EncodePng(int width, int height, PngLayout layout);
Bytes EncodeJpeg(int width, int height, bool progressive = false);
Bytes TinyGif();  // a valid 1x1 GIF
std::string AsText(const Bytes& b);

}  // namespace testing_support
