#include <gtest/gtest.h>

#include "platform/core/world.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"

using namespace engine;

namespace {

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

Camera& MakeCamera(const Vector3& pos, const Vector3& euler, const char* tag = "MainCamera") {
  GameObject& o = GameObject::Create("Cam");
  o.SetTag(tag);
  o.transform().SetPosition(pos);
  o.transform().SetEulerAngles(euler);
  return o.AddComponent<Camera>();
}

}  // namespace

TEST(Camera, ForwardPointIsScreenCentreAndPointsRoundTrip) {
  for (bool ortho : {false, true}) {
    World w;
    Camera& cam = MakeCamera({3, 2, -5}, {10, 30, 0});
    cam.orthographic = ortho;
    Vector3 ahead = cam.transform().position() + cam.transform().forward() * 10.0f;
    ExpectNear(cam.WorldToScreenPoint(ahead), {640, 360, 10});
    // Right and up in the world show as right and up on the screen (origin bottom-left).
    Vector3 s = cam.WorldToScreenPoint(ahead + cam.transform().right() + cam.transform().up());
    EXPECT_GT(s.x, 640);
    EXPECT_GT(s.y, 360);
    for (const Vector3& p : {Vector3{1, 1, 4}, Vector3{-6, 3, 20}, Vector3{10, -2, 40}}) {
      Vector3 sp = cam.WorldToScreenPoint(p);
      ExpectNear(cam.ScreenToWorldPoint(sp), p, 2e-3f);
      // The ray through that screen point passes through the world point.
      Ray r = cam.ScreenPointToRay(sp);
      float along = Vector3::Dot(p - r.origin, r.direction);
      ExpectNear(r.GetPoint(along), p, 2e-3f);
    }
  }
}

TEST(Camera, PerspectiveScaleFollowsFieldOfView) {
  World w;
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;  // at distance 1 the half-height is 1
  ExpectNear(cam.WorldToScreenPoint({0, 1, 1}), {640, 720, 1});
  ExpectNear(cam.WorldToScreenPoint({16.0f / 9.0f, 0, 1}), {1280, 360, 1});
}

TEST(Camera, FitAspectWidensTheViewOnNarrowScreensOnly) {
  World w;
  Camera& cam = MakeCamera({0, 0, 0}, {0, 0, 0});
  cam.fieldOfView = 90;
  cam.fitAspect = 1.0f;
  // Landscape: wider than the fit, the vertical field holds.
  ExpectNear(cam.WorldToScreenPoint({0, 1, 1}), {640, 720, 1});
  // Upright: the view is as wide as a square one's, so a point at the square view's right
  // edge is at the screen's right edge, and the projection agrees with the point mapping.
  ASSERT_TRUE(ScreenSize::Set(720, 1280));
  ExpectNear(cam.WorldToScreenPoint({1, 0, 1}), {720, 640, 1});
  EXPECT_GT(cam.verticalFieldOfView(), 90);
  Vector3 ndc = (cam.projectionMatrix() * cam.worldToCameraMatrix()).MultiplyPoint({0.5f, 0.7f, 2});
  Vector3 s = cam.WorldToScreenPoint({0.5f, 0.7f, 2});
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 720, s.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * 1280, s.y, 1e-2f);
  // An orthographic view keeps the same width the same way.
  cam.orthographic = true;
  cam.orthographicSize = 2;
  ExpectNear(cam.WorldToScreenPoint({2, 0, 1}), {720, 640, 1});
  EXPECT_FLOAT_EQ(cam.verticalOrthographicSize(), 2 * 1280.0f / 720.0f);
  cam.fitAspect = 0;
  EXPECT_FLOAT_EQ(cam.verticalOrthographicSize(), 2);
  cam.orthographic = false;
  EXPECT_FLOAT_EQ(cam.verticalFieldOfView(), 90);
}

TEST(Camera, ViewportRectPlacesAMiniMapInItsCorner) {
  World w;
  Camera& map = MakeCamera({0, 50, 0}, {90, 0, 0}, "Untagged");
  map.rect = {0.75f, 0.75f, 0.25f, 0.25f};
  map.orthographic = true;
  map.orthographicSize = 20;
  Rect px = map.pixelRect();
  EXPECT_EQ(px, Rect(960, 540, 320, 180));
  ExpectNear(map.WorldToScreenPoint({0, 0, 0}), {1120, 630, 50});
  // A world point 20 units "up" the map (forward on the ground, +z) lands on the map's top edge.
  EXPECT_NEAR(map.WorldToScreenPoint({0, 0, 20}).y, 720, 1e-2f);
}

TEST(Camera, MainIsTheFirstEnabledTaggedCamera) {
  World w;
  EXPECT_EQ(Camera::main(), nullptr);
  Camera& other = MakeCamera({}, {}, "Untagged");
  Camera& a = MakeCamera({}, {});
  Camera& b = MakeCamera({}, {});
  EXPECT_EQ(Camera::main(), &a);
  a.SetEnabled(false);
  EXPECT_EQ(Camera::main(), &b);
  b.gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  other.depth = -1;
  a.SetEnabled(true);
  auto all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], &other);  // lower depth draws first
}

TEST(Camera, DrawerMatricesPutTheForwardPointInTheMiddleOfClipSpace) {
  World w;
  Camera& cam = MakeCamera({1, 2, 3}, {0, 45, 0});
  cam.nearClipPlane = 0.5f;
  cam.farClipPlane = 100;
  Matrix4x4 vp = cam.projectionMatrix() * cam.worldToCameraMatrix();
  Vector3 pos = cam.transform().position(), fwd = cam.transform().forward();
  ExpectNear(vp.MultiplyPoint(pos + fwd * 0.5f), {0, 0, -1});
  ExpectNear(vp.MultiplyPoint(pos + fwd * 100.0f), {0, 0, 1});
  Vector3 mid = vp.MultiplyPoint(pos + fwd * 10.0f);
  EXPECT_NEAR(mid.x, 0, 1e-4f);
  EXPECT_GT(mid.z, -1);
  EXPECT_LT(mid.z, 1);
  // The drawer's viewport maps NDC to the same pixels as WorldToScreenPoint.
  Vector3 p{4, 3, 12};
  Vector3 ndc = vp.MultiplyPoint(p);
  Vector3 s = cam.WorldToScreenPoint(p);
  EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, s.x, 1e-2f);
  EXPECT_NEAR((ndc.y + 1) * 0.5f * 720, s.y, 1e-2f);
}

TEST(Camera, ScreenSizeIsASettingThatRefusesNonsense) {
  World w;
  EXPECT_EQ(ScreenSize::width(), 1280);
  EXPECT_EQ(ScreenSize::height(), 720);
  EXPECT_FALSE(ScreenSize::Set(0, 600));
  EXPECT_EQ(ScreenSize::width(), 1280);
  EXPECT_TRUE(ScreenSize::Set(800, 600));
  Camera& cam = MakeCamera({}, {});
  EXPECT_NEAR(cam.aspect(), 800.0f / 600.0f, 1e-6f);
}
