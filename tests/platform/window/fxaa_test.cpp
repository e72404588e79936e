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

// The picture a pass reads: kSize x kSize RGBA texels, rows from the bottom.
void Upload(RenderTarget& source, const std::vector<uint8_t>& texels) {
  glBindTexture(GL_TEXTURE_2D, source.colorTexture());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
}

class FxaaTest : public OffscreenTest {};

TEST_F(FxaaTest, SoftensStairStepsAndKeepsFlatAreasAndTheEdgesPlace) {
  RenderTarget source;
  ASSERT_TRUE(source.Ensure(kSize, kSize, 0));
  std::vector<uint8_t> texels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (int c = 0; c < 4; ++c) texels.push_back(c == 3 || White(x, y) ? 255 : 0);
  Upload(source, texels);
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

TEST_F(FxaaTest, ThePlainCopyScalesThePictureAsALinearBlitWould) {
  RenderTarget source;
  ASSERT_TRUE(source.Ensure(kSize, kSize, 0));
  std::vector<uint8_t> texels;
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x)
      for (uint8_t c : {static_cast<uint8_t>(White(x, y) ? 255 : 0), static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                        uint8_t{255}})
        texels.push_back(c);
  Upload(source, texels);
  FxaaPass fxaa;
  std::string error;
  ASSERT_TRUE(fxaa.Init(error)) << error;
  const int size = kSize * 2;  // as the lowest level scales its half-sized view up
  RenderTarget blitted, copied;
  ASSERT_TRUE(blitted.Ensure(size, size, 0) && copied.Ensure(size, size, 0));
  source.BlitTo(blitted.framebuffer(), 0, 0, size, size);
  fxaa.Copy(source.colorTexture(), copied.framebuffer(), size, size);
  RgbaImage a = blitted.Read(), b = copied.Read();
  int differing = 0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (!Near(PixelAt(a, x, y), PixelAt(b, x, y), 2)) ++differing;
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace engine::testing
