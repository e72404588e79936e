/*
 * Gives drawing tests a base that makes a fresh world and renderer for each test on one shared GL
 * context, with helpers that judge the picture by its pixels. SetUp must succeed before Capture is
 * called, since the renderer is made and initialised there. A test captures an image and hands it
 * to IsColour or CountPixels, which both read through PixelAt and so count y upward from the
 * bottom.
 */
#pragma once
// Drawing tests render fixture scenes offscreen and look at the pixels. One GL context serves
// the whole test program; without one (no EGL and no display) the tests skip with a message.
// BIKERACE_TEST_PICTURES=DIR keeps each test's picture as DIR/<test>.png for a person to see.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/core/world.h"
#include "platform/window/frame_renderer.h"
#include "platform/window/offscreen_context.h"
#include "platform/window/png_writer.h"

namespace engine::testing {

struct Rgb {
  int r, g, b;
};

// Image rows run from the top, so y is flipped: in an image 200 pixels high, y 0 reads row 199.
// Alpha is dropped.
inline Rgb PixelAt(const RgbaImage& image, int x, int yFromBottom) {
  uint8_t p[4];
  image.Get(x, image.height - 1 - yFromBottom, p);
  return {p[0], p[1], p[2]};
}

inline bool Near(Rgb a, Rgb b, int tolerance = 12) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance;
}

inline ::testing::AssertionResult IsColour(const RgbaImage& image, int x, int y, Rgb want, int tolerance = 12) {
  Rgb got = PixelAt(image, x, y);
  if (Near(got, want, tolerance)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                       << got.b << "), expected about (" << want.r << ", " << want.g << ", " << want.b
                                       << ")";
}

// Pixels in a screen rectangle (origin bottom-left) that pass a test.
template <typename Pred>
int CountPixels(const RgbaImage& image, int x0, int y0, int x1, int y1, Pred pred) {
  // Columns x1 and rows y1 are left out, so an empty or reversed rectangle counts 0.
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (pred(PixelAt(image, x, y))) ++n;
  return n;
}

class OffscreenTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The context outlives the suite that made it, so later suites reuse it; after a failed
    // attempt the next suite tries again.
    if (!context()) {
      std::string error;
      context() = OffscreenContext::Create(error);
      if (!context()) reason() = error;
    }
  }
  void SetUp() override {
    if (!context()) GTEST_SKIP() << "no OpenGL 3.3 context for offscreen drawing: " << reason();
    context()->MakeCurrent();
    world_ = std::make_unique<World>();
    renderer_ = std::make_unique<FrameRenderer>();
    std::string error;
    ASSERT_TRUE(renderer_->Init(error)) << error;
  }
  void TearDown() override {
    renderer_.reset();
    world_.reset();
  }

  RgbaImage Capture(int width = 320, int height = 200) {
    RgbaImage image = renderer_->Capture(width, height);
    if (const char* dir = std::getenv("BIKERACE_TEST_PICTURES")) {
      const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
      std::string name = std::string(info->test_suite_name()) + "." + info->name() + "-" + std::to_string(++shots_);
      // Parameterised tests have slashes in their names, which would otherwise be read as
      // subdirectories.
      for (char& c : name)
        if (c == '/') c = '_';
      std::string error;
      WritePng(std::string(dir) + "/" + name + ".png", image, error);
    }
    return image;
  }

  static std::unique_ptr<OffscreenContext>& context() {
    static std::unique_ptr<OffscreenContext> c;
    return c;
  }
  static std::string& reason() {
    static std::string r;
    return r;
  }

  std::unique_ptr<World> world_;
  std::unique_ptr<FrameRenderer> renderer_;
  // Starts at 0 in each test, as gtest builds a new fixture object per test, so the first
  // picture's name ends in -1.
  int shots_ = 0;
};

}  // namespace engine::testing
