/*
 * Recognises an image by its leading bytes and passes it to the matching decoder, turning away
 * what has none.
 */
#include "platform/net/image_decoder.h"

namespace engine {

ImageFormat DetectImageFormat(std::span<const uint8_t> data) {
  static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G', 0x0d, 0x0a, 0x1a, 0x0a};
  auto startsWith = [&](std::span<const uint8_t> magic) {
    // The size is compared first, so data shorter than the signature is never read past its end.
    return data.size() >= magic.size() && std::equal(magic.begin(), magic.end(), data.begin());
  };
  if (startsWith(kPng)) return ImageFormat::Png;
  if (data.size() >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff) return ImageFormat::Jpeg;
  if (data.size() >= 4 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F' && data[3] == '8') return ImageFormat::Gif;
  return ImageFormat::Unknown;
}

bool DecodeImage(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits) {
  // Emptied before anything can fail, so no earlier picture survives a refusal.
  out = {};
  switch (DetectImageFormat(data)) {
    case ImageFormat::Png: return DecodePng(data, out, error, limits);
    case ImageFormat::Jpeg: return DecodeJpeg(data, out, error, limits);
    // GIF is detected only to give a more exact message than the general one below.
    case ImageFormat::Gif: error = "GIF images are not supported (PNG or JPEG only)"; return false;
    case ImageFormat::Unknown: break;
  }
  error = data.empty() ? "empty image data" : "not a PNG or JPEG image";
  return false;
}

}  // namespace engine
