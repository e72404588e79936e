// The depth-of-field pass: with the main camera's effect on, what lies at the focus stays
// sharp and what lies away from it goes soft, by the depth buffer; with no effect, or one
// switched off, the picture is drawn as it was and the pass does not run.
#include <gtest/gtest.h>

#include "offscreen_fixture.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/window/depth_of_field_pass.h"

namespace engine::testing {
namespace {

constexpr Rgb kSky{20, 40, 200};
constexpr Rgb kWhite{255, 255, 255};

class DepthOfFieldTest : public OffscreenTest {
 protected:
  void Build() {
    world_->BuildScene("fixture", [&](Scene&) {
      GameObject& o = GameObject::Create("Camera");
      o.SetTag("MainCamera");
      Camera& c = o.AddComponent<Camera>();
      c.clearFlags = CameraClearFlags::SolidColor;
      c.backgroundColor = {kSky.r / 255.0f, kSky.g / 255.0f, kSky.b / 255.0f, 1};
      lens = &o.AddComponent<DepthOfField>();
      lens->focalLength = 135;
      lens->aperture = 1.4f;
      // A white box 3 m away on the left, one as large on screen 40 m away on the right.
      Box({-0.8f, 0, 3}, 1);
      Box({17, 0, 40}, 14);
    });
    world_->Frame();
  }
  void Box(const Vector3& at, float size) {
    GameObject& b = GameObject::Create("Box");
    b.transform().SetPosition(at);
    AddMeshRenderer(b, Mesh::Box({size, size, size}), Material::Create("Unlit/Color", Color::white()));
  }
  // Pixels along the middle row, from x0 to x1, that are neither sky nor box: the width of
  // the edge's blur.
  static int Soft(const RgbaImage& image, int x0, int x1) {
    return CountPixels(image, x0, 200, x1, 201, [](Rgb p) { return !Near(p, kSky, 24) && !Near(p, kWhite, 24); });
  }
  // The near box lies in the left half of the picture, the far one in the right half; each
  // row crosses two edges of its box.
  static int NearEdge(const RgbaImage& image) { return Soft(image, 0, 320); }
  static int FarEdge(const RgbaImage& image) { return Soft(image, 320, 640); }

  DepthOfField* lens = nullptr;
};

TEST_F(DepthOfFieldTest, WhatLiesAtTheFocusIsSharpAndTheRestSoft) {
  Build();
  lens->focusDistance = 3;
  RgbaImage nearFocus = Capture(640, 400);
  EXPECT_TRUE(renderer_->stats().depthOfField);
  EXPECT_LE(NearEdge(nearFocus), 4) << "the box at the focus keeps its edge";
  EXPECT_GE(FarEdge(nearFocus), 10) << "the far box goes soft";

  lens->focusDistance = 40;
  RgbaImage farFocus = Capture(640, 400);
  EXPECT_GE(NearEdge(farFocus), 10);
  EXPECT_LE(FarEdge(farFocus), 4);
}

TEST_F(DepthOfFieldTest, WithoutAnEnabledEffectThePictureIsDrawnSharp) {
  Build();
  lens->focusDistance = 3;
  lens->SetEnabled(false);
  RgbaImage off = Capture(640, 400);
  EXPECT_FALSE(renderer_->stats().depthOfField);
  EXPECT_LE(FarEdge(off), 4);
  GameObject::Destroy(lens);
  world_->Frame();
  RgbaImage none = Capture(640, 400);
  EXPECT_FALSE(renderer_->stats().depthOfField);
  EXPECT_LE(FarEdge(none), 4);
}

// The blur's size follows the thin lens and stops at the cap.
TEST(DepthOfFieldLensTest, BlurGrowsAwayFromTheFocusUpToTheCap) {
  DepthOfFieldLens lens;
  lens.focusDistance = 10;
  lens.focalLength = 50;
  lens.aperture = 5.6f;
  lens.verticalFieldOfView = 60;
  EXPECT_FLOAT_EQ(DepthOfFieldPass::BlurRadius(lens, 10, 720), 0);
  const float at20 = DepthOfFieldPass::BlurRadius(lens, 20, 720);
  // 0.05 / (2 * 5.6 * 9.95 * tan 30) * 720 pixels, times |20 - 10| / 20.
  EXPECT_NEAR(at20, 0.05f / (2 * 5.6f * 9.95f * 0.57735f) * 720 * 0.5f, 1e-3f);
  EXPECT_GT(DepthOfFieldPass::BlurRadius(lens, 1000, 720), at20);
  lens.aperture = 0.5f;
  EXPECT_FLOAT_EQ(DepthOfFieldPass::BlurRadius(lens, 2, 720), DepthOfFieldPass::kMaxRadius);
  EXPECT_FLOAT_EQ(DepthOfFieldPass::BlurRadius(lens, 2, 1440), 2 * DepthOfFieldPass::kMaxRadius);
}

}  // namespace
}  // namespace engine::testing
