// FXAA on a picture with one long, shallow staircase edge (the worst case for stair-steps):
// the steps are softened, flat areas and the edge's place are kept, at the view's own size
// and scaled up as the default quality level draws it.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "offscreen_fixture.h"
#include "platform/window/fxaa_pass.h"
#include "platform/window/render_target.h"

namespace engine::testing {
namespace {

constexpr int kSize = 96;

// White above a line rising one texel every eight columns, black below (rows from the bottom).
bool White(int x, int y) { return y >= 40 + x / 8; }

class FxaaTest : public OffscreenTest {};

TEST_F(FxaaTest, SoftensStairStepsAndKeepsFlatAreasAndTheEdgesPlace) {
  RenderTarget source;
  ASSERT_TRUE(source.Ensure(kSize, kSize, 0));
  std::vector<uint8_t> texels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 4; ++c) texels.push_back(c == 3 || White(x, y) ? 255 : 0);
  glBindTexture(GL_TEXTURE_2D, source.colorTexture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  FxaaPass fxaa;
  std::string error;
  ASSERT_TRUE(fxaa.Init(error)) << error;

  // Grey pixels near the edge, and a check of the rest, in a picture `scale` times the source.
  auto look = [&](const RgbaImage& image, float scale) {
    int size = image.width, grey = 0;
    float shift = 0;  // of the edge, in source rows, summed over the columns
    for (int x = 4; x < size - 4; ++x) {
      float sx = (static_cast<float>(x) + 0.5f) / scale;
      float edge = 40.0f + std::floor(sx / 8.0f);  // source rows below the edge in this column
      float white = 0;
      for (int y = 0; y < size; ++y) {
        Rgb p = PixelAt(image, x, y);
        white += static_cast<float>(p.g) / 255.0f;
        float sy = (static_cast<float>(y) + 0.5f) / scale;
        if (std::fabs(sy - edge) > 3.0f) {
          EXPECT_TRUE(IsColour(image, x, y, sy > edge ? Rgb{255, 255, 255} : Rgb{0, 0, 0}, 2)) << "flat areas stay";
        } else if (p.g > 24 && p.g < 231) {
          ++grey;
        }
      }
      shift += white / scale - (static_cast<float>(kSize) - edge);
    }
    EXPECT_LT(std::fabs(shift / static_cast<float>(size - 8)), 0.25f) << "the edge stays where it was";
    return grey;
  };

  for (float scale : {1.0f, 1.2f}) {
    SCOPED_TRACE(scale);
    int size = static_cast<int>(std::lround(static_cast<float>(kSize) * scale));
    RenderTarget plain, smoothed;
    ASSERT_TRUE(plain.Ensure(size, size, 0) && smoothed.Ensure(size, size, 0));
    source.BlitTo(plain.framebuffer(), 0, 0, size, size);
    fxaa.Apply(source.colorTexture(), kSize, kSize, smoothed.framebuffer(), size, size);
    int plainGrey = look(plain.Read(), scale);
    int smoothedGrey = look(smoothed.Read(), scale);
    // Each of the eleven steps in view gains partly white pixels beyond what the copy (and
    // its filtering, scaled) has.
    EXPECT_GE(smoothedGrey, plainGrey + 2 * 11) << "the stair-steps are smoothed";
  }
}

}  // namespace
}  // namespace engine::testing
