/*
 * Checks and reads tightly packed RGBA8 pixels, and encodes a whole picture to PNG in memory
 * before the output file is opened, so a failed encode leaves an existing file untouched.
 */
#include "platform/window/png_writer.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb/stb_image_write.h>

namespace engine {

void RgbaImage::Get(int x, int y, uint8_t out[4]) const {
  if (x < 0 || y < 0 || x >= width || y >= height || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
    std::memset(out, 0, 4);
    return;
  }
  // Rows have no padding: in a picture 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  std::memcpy(out, pixels.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4, 4);
}

namespace {
struct Sink {
  std::vector<unsigned char> bytes;
};
// The encoder may deliver its output in several pieces, so each call adds to the end of the Sink
// passed as context.
void Append(void* context, void* data, int size) {
  auto* sink = static_cast<Sink*>(context);
  auto* p = static_cast<unsigned char*>(data);
  sink->bytes.insert(sink->bytes.end(), p, p + size);
}
}  // namespace

bool WritePng(const std::string& path, const RgbaImage& image, std::string& error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4) {
    error = "the picture is empty or its pixel count does not match its size";
    return false;
  }
  Sink sink;
  if (!stbi_write_png_to_func(Append, &sink, image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    error = "the picture could not be encoded as PNG";
    return false;
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  bool ok = std::fwrite(sink.bytes.data(), 1, sink.bytes.size(), f) == sink.bytes.size();
  // fclose comes first in the expression so that it runs even after a short write; its result
  // counts because buffered bytes may fail only then.
  ok = (std::fclose(f) == 0) && ok;
  if (!ok) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    std::remove(path.c_str());
    return false;
  }
  return true;
}

}  // namespace engine
