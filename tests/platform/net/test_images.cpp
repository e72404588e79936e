/*
 * Draws one known RGBA picture and encodes it as PNG or JPEG wholly in memory, so decoders can be
 * checked against colours worked out by hand. EncodePng converts the picture to the samples of the
 * chosen layout and libpng appends the file to a byte vector through a callback. EncodeJpeg drops
 * the alpha and copies the finished file out of a buffer that libjpeg allocates.
 */
#include "test_images.h"

#include <cstdio>

#include <jpeglib.h>
#include <png.h>

#include <stdexcept>

namespace testing_support {

std::vector<uint8_t> TestPictureRgba(int width, int height) {
  std::vector<uint8_t> p(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      uint8_t* px = &p[(static_cast<size_t>(y) * width + x) * 4];
      // Halves round down: a width of 5 gives 2 red and 3 blue columns, and a height of 1 has no
      // top half, so its only row gets alpha 128.
      const bool left = x < width / 2;
      px[0] = left ? 255 : 0;
      px[1] = 0;
      px[2] = left ? 0 : 255;
      px[3] = y < height / 2 ? 255 : 128;
    }
  return p;
}

namespace {
void AppendToBytes(png_structp png, png_bytep data, size_t length) {
  auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + length);
}
// libpng needs a flush function beside a custom writer; given null it would fall back to its own,
// which treats the io pointer as a FILE.
void NoFlush(png_structp) {}
}  // namespace

Bytes EncodePng(int width, int height, PngLayout layout) {
  Bytes out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    throw std::runtime_error("png write failed");
  }
  png_set_write_fn(png, &out, AppendToBytes, NoFlush);
  // These values describe Rgba8, and the other cases change only what differs. channels counts
  // samples in the file, so a palette pixel has one, its index.
  int colorType = PNG_COLOR_TYPE_RGBA, depth = 8, interlace = PNG_INTERLACE_NONE, channels = 4;
  switch (layout) {
    case PngLayout::Rgba8: break;
    case PngLayout::Rgba8Interlaced: interlace = PNG_INTERLACE_ADAM7; break;
    case PngLayout::Rgb8: colorType = PNG_COLOR_TYPE_RGB; channels = 3; break;
    case PngLayout::Rgb16: colorType = PNG_COLOR_TYPE_RGB; channels = 3; depth = 16; break;
    case PngLayout::Gray8: colorType = PNG_COLOR_TYPE_GRAY; channels = 1; break;
    case PngLayout::GrayAlpha8: colorType = PNG_COLOR_TYPE_GRAY_ALPHA; channels = 2; break;
    case PngLayout::Palette8WithTransparency: colorType = PNG_COLOR_TYPE_PALETTE; channels = 1; break;
  }
  png_set_IHDR(png, info, width, height, depth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // Palette: 0 red opaque, 1 blue opaque, 2 red half, 3 blue half.
  png_color palette[4] = {{255, 0, 0}, {0, 0, 255}, {255, 0, 0}, {0, 0, 255}};
  png_byte alphas[4] = {255, 255, 128, 128};
  // Both tables must be set before png_write_info, which writes them ahead of the pixel data.
  if (layout == PngLayout::Palette8WithTransparency) {
    png_set_PLTE(png, info, palette, 4);
    png_set_tRNS(png, info, alphas, 4, nullptr);
  }
  png_write_info(png, info);

  const std::vector<uint8_t> rgba = TestPictureRgba(width, height);
  const int bytesPerSample = depth / 8;
  // For example, 10 x 6 in Rgb16 takes 10 * 6 * 3 * 2 = 360 bytes.
  std::vector<uint8_t> rows(static_cast<size_t>(width) * height * channels * bytesPerSample);
  for (int i = 0; i < width * height; ++i) {
    const uint8_t* s = &rgba[static_cast<size_t>(i) * 4];
    uint8_t* d = &rows[static_cast<size_t>(i) * channels * bytesPerSample];
    const uint8_t gray = static_cast<uint8_t>((s[0] + s[1] + s[2]) / 3);
    switch (layout) {
      case PngLayout::Rgba8:
      case PngLayout::Rgba8Interlaced: for (int c = 0; c < 4; ++c) d[c] = s[c]; break;
      case PngLayout::Rgb8: for (int c = 0; c < 3; ++c) d[c] = s[c]; break;
      // Writing the byte twice scales 8 bits to 16 exactly, 255 becoming 65535, and makes the byte
      // order irrelevant.
      case PngLayout::Rgb16: for (int c = 0; c < 3; ++c) d[2 * c] = d[2 * c + 1] = s[c]; break;
      case PngLayout::Gray8: d[0] = gray; break;
      case PngLayout::GrayAlpha8: d[0] = gray; d[1] = s[3]; break;
      // Blue at half alpha gives 1 + 2 = 3, the last palette entry.
      case PngLayout::Palette8WithTransparency: d[0] = static_cast<uint8_t>((s[0] ? 0 : 1) + (s[3] == 255 ? 0 : 2)); break;
    }
  }
  std::vector<png_bytep> rowPointers(height);
  for (int y = 0; y < height; ++y) rowPointers[y] = &rows[static_cast<size_t>(y) * width * channels * bytesPerSample];
  // Takes the full set of rows at once and runs the interlace passes itself, so Adam7 needs no
  // loop here.
  png_write_image(png, rowPointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

Bytes EncodeJpeg(int width, int height, bool progressive) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(width);
  c.image_height = static_cast<JDIMENSION>(height);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Needs in_color_space to be set already, and must come before the quality and progression calls
  // because it resets what they choose.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  if (progressive) jpeg_simple_progression(&c);
  jpeg_start_compress(&c, TRUE);
  const std::vector<uint8_t> rgba = TestPictureRgba(width, height);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
  // jpeg_write_scanlines advances next_scanline, which is what ends this loop.
  while (c.next_scanline < c.image_height) {
    for (int x = 0; x < width; ++x)
      for (int k = 0; k < 3; ++k) row[x * 3 + k] = rgba[(static_cast<size_t>(c.next_scanline) * width + x) * 4 + k];
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer pointer and size are final only after jpeg_finish_compress, since libjpeg may move
  // the buffer as it grows. The caller owns it, so it is copied and then freed.
  Bytes out(buffer, buffer + size);
  jpeg_destroy_compress(&c);
  free(buffer);
  return out;
}

Bytes TinyGif() {
  static const uint8_t gif[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff,
                                0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x01, 0x00, 0x00, 0x00, 0x00, 0x2c,
                                0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
  return Bytes(std::begin(gif), std::end(gif));
}

// Copies by range, so zero bytes inside an image survive in the string.
std::string AsText(const Bytes& b) { return std::string(b.begin(), b.end()); }

}  // namespace testing_support
