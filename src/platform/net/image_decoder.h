#pragma once
// Decodes a downloaded image (PNG or JPEG, told apart by their first bytes) into RGBA8 pixels,
// refusing every other format and anything over the size limits. Errors are returned, never
// thrown, and a refused or damaged image leaves the output empty.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace engine {

// RGBA8 pixels, 4 bytes each, rows from the top of the image down.
struct DecodedImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool empty() const { return pixels.empty(); }
};

struct ImageLimits {
  int maxWidth = 2048;
  int maxHeight = 2048;
  size_t maxDecodedBytes = size_t{2048} * 2048 * 4;  // the RGBA output, plus as much again for the decoder
  int maxJpegScans = 100;                             // progressive files with endless scans
};

enum class ImageFormat { Unknown, Png, Jpeg, Gif };
ImageFormat DetectImageFormat(std::span<const uint8_t> data);

bool DecodeImage(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits = {});
bool DecodePng(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits = {});
bool DecodeJpeg(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits = {});

}  // namespace engine
