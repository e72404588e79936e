/*
 * Feeds PNG, JPEG and unusable bytes to DecodeImage and checks the pixels, the sizes and the error
 * text that come back. The pictures are built in memory with one known pattern, red on the left,
 * blue on the right and more transparent below, so a few corner pixels prove channel order, row
 * order and alpha. Decode passes the bytes on, PixelAt picks a pixel from the result and
 * ExpectNear compares it channel by channel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/net/image_decoder.h"
#include "test_images.h"

using namespace engine;
using namespace testing_support;

namespace {
struct Rgba {
  int r, g, b, a;
};
// Rows lie top first with no padding, four bytes a pixel: in a 10 wide image (9, 0) starts at byte
// 36 and (0, 5) at byte 200. The point must lie inside the image, so callers assert a successful
// decode first.
Rgba PixelAt(const DecodedImage& img, int x, int y) {
  const uint8_t* p = &img.pixels[(static_cast<size_t>(y) * img.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}
void ExpectNear(Rgba got, Rgba want, int tolerance, const std::string& where) {
  EXPECT_LE(std::abs(got.r - want.r), tolerance) << where << " r=" << got.r;
  EXPECT_LE(std::abs(got.g - want.g), tolerance) << where << " g=" << got.g;
  EXPECT_LE(std::abs(got.b - want.b), tolerance) << where << " b=" << got.b;
  EXPECT_LE(std::abs(got.a - want.a), tolerance) << where << " a=" << got.a;
}
bool Decode(const Bytes& bytes, DecodedImage& out, std::string& error, const ImageLimits& limits = {}) {
  return DecodeImage(std::span<const uint8_t>(bytes), out, error, limits);
}
}  // namespace

TEST(ImageDecoder, EveryPngLayoutBecomesRgbaTopRowFirst) {
  struct Case {
    PngLayout layout;
    const char* name;
    Rgba topLeft, topRight, bottomLeft;
  };
  const Rgba red{255, 0, 0, 255}, blue{0, 0, 255, 255}, halfRed{255, 0, 0, 128};
  // The encoder averages the three colour channels, and (255 + 0 + 0) / 3 is 85 for red and blue
  // alike, so both halves turn the same gray.
  const Rgba gray{85, 85, 85, 255}, halfGray{85, 85, 85, 128};
  const Case cases[] = {
      {PngLayout::Rgba8, "rgba8", red, blue, halfRed},
      {PngLayout::Rgba8Interlaced, "interlaced", red, blue, halfRed},
      {PngLayout::Rgb8, "rgb8", red, blue, red},
      {PngLayout::Rgb16, "rgb16", red, blue, red},
      {PngLayout::Gray8, "gray8", gray, gray, gray},
      {PngLayout::GrayAlpha8, "gray+alpha", gray, gray, halfGray},
      {PngLayout::Palette8WithTransparency, "palette+tRNS", red, blue, halfRed},
  };
  for (const Case& c : cases) {
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(Decode(EncodePng(10, 6, c.layout), img, error)) << c.name << ": " << error;
    ASSERT_EQ(img.width, 10) << c.name;
    ASSERT_EQ(img.height, 6) << c.name;
    ASSERT_EQ(img.pixels.size(), 10u * 6 * 4) << c.name;
    ExpectNear(PixelAt(img, 0, 0), c.topLeft, 0, c.name);
    ExpectNear(PixelAt(img, 9, 0), c.topRight, 0, c.name);
    ExpectNear(PixelAt(img, 0, 5), c.bottomLeft, 0, c.name);
  }
}

TEST(ImageDecoder, JpegBaselineAndProgressive) {
  for (bool progressive : {false, true}) {
    DecodedImage img;
    std::string error;
    ASSERT_TRUE(Decode(EncodeJpeg(32, 16, progressive), img, error)) << error;
    EXPECT_EQ(img.width, 32);
    EXPECT_EQ(img.height, 16);
    ExpectNear(PixelAt(img, 2, 2), {255, 0, 0, 255}, 12, "left");
    ExpectNear(PixelAt(img, 29, 13), {0, 0, 255, 255}, 12, "right");
  }
}

TEST(ImageDecoder, RefusesOtherFormatsAndDamagedFilesLeavingNothing) {
  const Bytes png = EncodePng(16, 16, PngLayout::Rgba8);
  const Bytes jpeg = EncodeJpeg(16, 16);
  Bytes badCrc = png;
  // An 8 byte signature, 4 of length, 4 of type and 13 of data come first, so the checksum starts
  // at byte 29.
  badCrc[29] ^= 0xff;  // inside IHDR's checksum
  Bytes cutJpegHeader(jpeg.begin(), jpeg.begin() + 20);
  struct Case {
    const char* name;
    Bytes bytes;
    const char* reason;
  };
  // Each reason is a piece of the error text, not the whole. Dropping the last 12 bytes removes
  // just the closing IEND chunk: the pixels are complete, yet the file must be refused.
  const Case cases[] = {
      {"gif", TinyGif(), "GIF"},
      {"empty", {}, "empty"},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}, "not a PNG or JPEG"},
      {"png magic only", Bytes(png.begin(), png.begin() + 8), "PNG"},
      {"truncated png", Bytes(png.begin(), png.begin() + static_cast<long>(png.size() / 2)), "PNG"},
      {"png without its end", Bytes(png.begin(), png.end() - 12), "PNG"},
      {"png bad checksum", badCrc, "PNG"},
      {"truncated jpeg", Bytes(jpeg.begin(), jpeg.begin() + static_cast<long>(jpeg.size() / 2)), "JPEG"},
      {"jpeg header cut", cutJpegHeader, "JPEG"},
  };
  for (const Case& c : cases) {
    DecodedImage img;
    // Stale values go in first, so the checks below fail if a refused image leaves the old output
    // in place.
    img.width = 7;
    img.pixels.assign(12, 1);
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, img, error)) << c.name;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.name << " gave: " << error;
    EXPECT_TRUE(img.empty()) << c.name;
    EXPECT_EQ(img.width, 0) << c.name;
  }
}

TEST(ImageDecoder, DimensionAndMemoryLimits) {
  ImageLimits narrow;
  narrow.maxWidth = 32;
  narrow.maxHeight = 32;
  ImageLimits small;
  // One byte less than the 2048 that 64 x 8 RGBA pixels need. The RGB source has only 1536 bytes
  // of samples, so the limit has to count decoded bytes.
  small.maxDecodedBytes = 64 * 8 * 4 - 1;
  for (const Bytes& bytes : {EncodePng(64, 8, PngLayout::Rgb8), EncodeJpeg(64, 8)}) {
    DecodedImage img;
    std::string error;
    EXPECT_FALSE(Decode(bytes, img, error, narrow));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(Decode(bytes, img, error, small));
    EXPECT_FALSE(error.empty());
    // The same bytes pass with default limits, which shows that the limits caused both refusals.
    EXPECT_TRUE(Decode(bytes, img, error)) << error;
  }
  // The default limit is 2048 on each side.
  DecodedImage img;
  std::string error;
  EXPECT_TRUE(Decode(EncodePng(2048, 1, PngLayout::Gray8), img, error)) << error;
  EXPECT_FALSE(Decode(EncodePng(2049, 1, PngLayout::Gray8), img, error));
}
