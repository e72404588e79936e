// Downloaded icon images: any bytes must decode or be refused, within the limits.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "platform/net/image_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::ImageLimits limits;
  limits.maxWidth = 512;  // keeps each run quick; the checks are the same at 2048
  limits.maxHeight = 512;
  limits.maxDecodedBytes = size_t{512} * 512 * 4;
  engine::DecodedImage image;
  std::string error;
  const bool ok = engine::DecodeImage(std::span<const uint8_t>(data, size), image, error, limits);
  if (ok) {
    if (image.width <= 0 || image.height <= 0 || image.width > limits.maxWidth || image.height > limits.maxHeight ||
        image.pixels.size() != size_t(image.width) * size_t(image.height) * 4)
      std::abort();
  } else if (error.empty() || !image.empty()) {
    std::abort();
  }
  return 0;
}
