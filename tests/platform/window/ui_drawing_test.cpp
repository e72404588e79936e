// The interface over the 3D view: images with fill amounts, button tints, canvas groups,
// canvas order and texts in the real font.
#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_factory.h"

namespace engine::testing {
namespace {

class UiDrawingTest : public OffscreenTest {
 protected:
  // A black 3D view under a screen-covering canvas (320 x 200 pixels).
  Canvas* canvas_ = nullptr;
  void Build(const std::function<void(Transform&)>& fill) {
    world_->BuildScene("fixture", [&](Scene&) {
      ScreenSize::Set(320, 200);
      GameObject& cam = GameObject::Create("Camera");
      cam.SetTag("MainCamera");
      Camera& c = cam.AddComponent<Camera>();
      c.clearFlags = CameraClearFlags::SolidColor;
      c.backgroundColor = Color::black();
      canvas_ = &ui::CreateCanvas("Canvas");
      fill(canvas_->transform());
    });
    world_->Frame();
  }
};

bool IsWhiteish(Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; }
bool IsGreen(Rgb c) { return c.g > 200 && c.r < 60 && c.b < 60; }

TEST_F(UiDrawingTest, ImageFillAmountCoversOnlyItsFilledPart) {
  Build([](Transform& root) {
    Image& bar = ui::CreateImage("Bar", root, {0, 0}, {200, 40}, Color::green());
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.SetFillAmount(0.25f);
  });
  RgbaImage image = Capture();
  // The bar spans x 60..260 at y 80..120; a quarter of it is filled from the left.
  EXPECT_TRUE(IsGreen(PixelAt(image, 70, 100)));
  EXPECT_TRUE(IsGreen(PixelAt(image, 105, 100)));
  EXPECT_TRUE(IsColour(image, 120, 100, {0, 0, 0}));
  EXPECT_TRUE(IsColour(image, 250, 100, {0, 0, 0}));
}

TEST_F(UiDrawingTest, SpriteTexturesKeepTheirOrientation) {
  Build([](Transform& root) {
    // Row 0 of a texture is its bottom row: red below, green above; blue left of white.
    auto upright = Texture2D::Create(1, 2);
    upright->SetPixel(0, 0, Color::red());
    upright->SetPixel(0, 1, Color::green());
    upright->filterMode = FilterMode::Point;
    upright->Apply();
    ui::CreateImage("Upright", root, {-80, 0}, {100, 100}).sprite = Sprite::FromTexture(upright);
    auto across = Texture2D::Create(2, 1);
    across->SetPixel(0, 0, Color{0, 0, 1, 1});
    across->SetPixel(1, 0, Color::white());
    across->filterMode = FilterMode::Point;
    across->Apply();
    ui::CreateImage("Across", root, {80, 0}, {100, 100}).sprite = Sprite::FromTexture(across);
  });
  RgbaImage image = Capture();
  EXPECT_TRUE(IsColour(image, 80, 70, {255, 0, 0}));
  EXPECT_TRUE(IsColour(image, 80, 130, {0, 255, 0}));
  EXPECT_TRUE(IsColour(image, 220, 100, {0, 0, 255}));
  EXPECT_TRUE(IsColour(image, 260, 100, {255, 255, 255}));
}

TEST_F(UiDrawingTest, CanvasGroupAlphaFadesAndZeroHidesItsBranch) {
  CanvasGroup* group = nullptr;
  Build([&](Transform& root) {
    RectTransform& panel = ui::CreatePanel("Panel", root, {0, 0}, {1, 1}, {0, 0}, {0, 0});
    group = &panel.gameObject().AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    ui::CreateImage("White", panel.transform(), {0, 0}, {100, 100}, Color::white());
  });
  RgbaImage half = Capture();
  Rgb c = PixelAt(half, 160, 100);
  EXPECT_NEAR(c.r, 128, 16);
  group->alpha = 0;
  RgbaImage none = Capture();
  EXPECT_TRUE(IsColour(none, 160, 100, {0, 0, 0}));
}

TEST_F(UiDrawingTest, UnclickableButtonLooksDisabled) {
  Button* b = nullptr;
  Build([&](Transform& root) { b = &ui::CreateButton("Gas", root, "", {0, 0}, {120, 80}); });
  Rgb clickable = PixelAt(Capture(), 160, 100);
  b->interactable = false;
  Rgb unclickable = PixelAt(Capture(), 160, 100);
  EXPECT_TRUE(IsWhiteish(clickable));
  EXPECT_LT(unclickable.r + 40, clickable.r);
}

TEST_F(UiDrawingTest, LaterCanvasByOrderDrawsOnTop) {
  Build([](Transform& root) {
    ui::CreateImage("Under", root, {0, 0}, {100, 100}, Color::green());
    Canvas& top = ui::CreateCanvas("Top", 5);
    ui::CreateImage("Over", top.transform(), {0, 0}, {50, 50}, Color::red());
    // Made first but sorted last: the default canvas gets a lower order than "Top".
  });
  RgbaImage image = Capture();
  EXPECT_TRUE(IsColour(image, 160, 100, {255, 0, 0}));
  EXPECT_TRUE(IsGreen(PixelAt(image, 120, 100)));
}

TEST_F(UiDrawingTest, TextIsDrawnInTheFontWithItsAlignment) {
  Build([](Transform& root) {
    Text& left = ui::CreateText("Speed", root, "120 km/h", {0, 50}, {300, 40}, 28, TextAnchor::MiddleLeft);
    left.color = Color::white();
    Text& right = ui::CreateText("Lap", root, "1/3", {0, -50}, {300, 40}, 28, TextAnchor::MiddleRight);
    right.color = Color::white();
  });
  RgbaImage image = Capture();
  // "120 km/h" starts at the left edge of its box (x 10); "1/3" ends at the right (x 310).
  EXPECT_GT(CountPixels(image, 10, 130, 60, 170, IsWhiteish), 40);
  EXPECT_EQ(CountPixels(image, 200, 130, 320, 170, IsWhiteish), 0);
  EXPECT_GT(CountPixels(image, 270, 30, 310, 70, IsWhiteish), 20);
  EXPECT_EQ(CountPixels(image, 0, 30, 200, 70, IsWhiteish), 0);
}

TEST_F(UiDrawingTest, TextsInARowGoOutInOneDrawAndAllShow) {
  Build([](Transform& root) {
    const char* labels[] = {"LAP", "POS", "KM/H", "TIME"};
    for (int i = 0; i < 4; ++i)
      ui::CreateText(labels[i], root, labels[i], {0, 75.0f - 50.0f * static_cast<float>(i)}, {300, 40}, 28,
                     TextAnchor::MiddleCenter)
          .color = Color::white();
  });
  // The first frame adds each text's glyphs to the atlas (the texts before are drawn ahead of
  // each change); the next draws all four in one go.
  for (int frame = 0; frame < 2; ++frame) {
    SCOPED_TRACE(frame);
    RgbaImage image = Capture();
    for (int i = 0; i < 4; ++i) {
      int y = 175 - 50 * i;  // each text's row, from the bottom
      EXPECT_GT(CountPixels(image, 100, y - 15, 220, y + 15, IsWhiteish), 20) << "text " << i;
    }
  }
  EXPECT_EQ(renderer_->stats().uiDrawCalls, 1);
}

TEST_F(UiDrawingTest, CanvasScalerEnlargesTextWithTheScreen) {
  auto inkOf = [](const RgbaImage& image) { return CountPixels(image, 0, 0, image.width, image.height, IsWhiteish); };
  Build([](Transform& root) {
    auto& scaler = root.gameObject().AddComponent<CanvasScaler>();
    scaler.uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {320, 200};
    ui::CreateText("Label", root, "GO", {0, 0}, {200, 100}, 40, TextAnchor::MiddleCenter).color = Color::white();
  });
  int small = inkOf(Capture(320, 200));
  int large = inkOf(Capture(640, 400));
  EXPECT_GT(large, small * 3);  // twice the size each way: about four times the ink
}

}  // namespace
}  // namespace engine::testing
