// libpng reports errors by longjmp. Everything that lives across the setjmp below is either
// set before it and never changed, or on the heap behind such a pointer, and the frames the
// jump crosses (libpng's and the callbacks here) hold no C++ objects with destructors.
#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/net/image_decoder.h"

namespace engine {
namespace {

struct PngSource {
  const uint8_t* data;
  size_t size;
  size_t offset;
};

struct PngJob {
  PngSource source{};
  char message[256] = {};
  std::vector<png_bytep> rows;
  DecodedImage image;
};

void ReadFromMemory(png_structp png, png_bytep out, size_t length) {
  auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
  if (length > src->size - src->offset) png_error(png, "file ends early (truncated PNG)");
  std::memcpy(out, src->data + src->offset, length);
  src->offset += length;
}

void OnError(png_structp png, png_const_charp message) {
  auto* job = static_cast<PngJob*>(png_get_error_ptr(png));
  std::snprintf(job->message, sizeof job->message, "%s", message ? message : "unknown error");
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}  // benign: bad ancillary chunks are skipped

}  // namespace

bool DecodePng(std::span<const uint8_t> data, DecodedImage& out, std::string& error, const ImageLimits& limits) {
  out = {};
  const auto job = std::make_unique<PngJob>();
  job->source = {data.data(), data.size(), 0};

  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, job.get(), OnError, OnWarning);
  if (!png) { error = "PNG: out of memory"; return false; }
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    error = "PNG: out of memory";
    return false;
  }

  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    error = std::string("PNG: ") + job->message;
    return false;
  }

  png_set_read_fn(png, &job->source, ReadFromMemory);
  png_set_user_limits(png, static_cast<png_uint_32>(limits.maxWidth), static_cast<png_uint_32>(limits.maxHeight));
  png_set_chunk_malloc_max(png, limits.maxDecodedBytes);
  png_set_chunk_cache_max(png, 128);
  png_read_info(png, info);

  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  const size_t bytes = size_t{width} * height * 4;
  if (bytes > limits.maxDecodedBytes) png_error(png, "image too large to decode");

  // Every colour type and depth becomes 8-bit RGBA.
  png_set_expand(png);
  png_set_strip_16(png);
  png_set_gray_to_rgb(png);
  png_set_filler(png, 0xff, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != size_t{width} * 4) png_error(png, "unexpected row layout");

  job->image.width = static_cast<int>(width);
  job->image.height = static_cast<int>(height);
  job->image.pixels.resize(bytes);
  job->rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y) job->rows[y] = job->image.pixels.data() + size_t{y} * width * 4;
  png_read_image(png, job->rows.data());
  png_read_end(png, nullptr);
  png_destroy_read_struct(&png, &info, nullptr);

  out = std::move(job->image);
  return true;
}

}  // namespace engine
