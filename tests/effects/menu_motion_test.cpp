// The menus' moving parts: sliding panels, spinners on a vehicle, a scrolling background, a
// drifter, a dragged object, the one-off rotation step and the idle timing loop.
#include <gtest/gtest.h>

#include "effects/menu_motion.h"
#include "effects_world.h"
#include "platform/input/input.h"
#include "platform/input/input_system.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/particle_system.h"
#include "platform/render/render_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_factory.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

class MenuMotion : public testing::EffectsWorld {
 protected:
  // Builds a panel resting at (40, 30) from the middle of its canvas. It is switched off before
  // the component is added, so the direction and smoothness are set before the slide is first
  // enabled; the test switches it on.
  UISlideIn& SlidingPanel(SlideType type, float smooth) {
    engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
    engine::RectTransform& rect = engine::ui::CreatePanel("Panel", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {40, 30}, {200, 100});
    rect.gameObject().SetActive(false);
    auto& slide = rect.gameObject().AddComponent<UISlideIn>();
    slide.slideType = type;
    slide.smooth = smooth;
    return slide;
  }
};

TEST_F(MenuMotion, PanelsStartAScreenAwayAndCloseTheirShareOfTheGapEachFrame) {
  struct Case {
    SlideType type;
    float smooth;
    Vector2 offScreen;
  };
  const float w = static_cast<float>(engine::ScreenSize::width()), h = static_cast<float>(engine::ScreenSize::height());
  // Each start is the resting place moved by one full screen width or height along one axis, with
  // the other axis left alone.
  const Case cases[] = {
      {SlideType::FromBottom, 0.5f, {40, 30 - h}},
      {SlideType::FromTop, 0.5f, {40, 30 + h}},
      {SlideType::FromLeft, 0.5f, {40 - w, 30}},
      {SlideType::FromRight, 0.5f, {40 + w, 30}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    UISlideIn& slide = SlidingPanel(c.type, c.smooth);
    slide.gameObject().SetActive(true);
    // Read before any frame runs: enabling the panel places it off screen at once, so it is not
    // seen at rest first.
    EXPECT_EQ(slide.rectObject->anchoredPosition(), c.offScreen);
    world.Frame();  // smooth 0.5 eases to s = 0.5: half the gap
    Vector2 p = slide.rectObject->anchoredPosition();
    EXPECT_NEAR(p.x, (c.offScreen.x + 40) / 2, 1e-2f);
    EXPECT_NEAR(p.y, (c.offScreen.y + 30) / 2, 1e-2f);
    // Half of the remaining gap closes each frame, so after 41 frames the gap is the screen size
    // divided by 2 to the 41st, far inside the tolerance.
    world.RunFrames(40);
    p = slide.rectObject->anchoredPosition();
    EXPECT_NEAR(p.x, 40, 1e-2f);
    EXPECT_NEAR(p.y, 30, 1e-2f);
    slide.gameObject().SetActive(false);
  }
}

// The two ends of the range: a share of 0 leaves the panel a screen away for good, and anything
// from 1 up closes the whole gap in one frame without overshooting.
TEST_F(MenuMotion, SmoothZeroNeverMovesAndOneSnapsToRestAtOnce) {
  UISlideIn& stuck = SlidingPanel(SlideType::FromLeft, 0);
  stuck.gameObject().SetActive(true);
  world.RunFrames(30);
  EXPECT_EQ(stuck.rectObject->anchoredPosition(), Vector2(40 - static_cast<float>(engine::ScreenSize::width()), 30));
  UISlideIn& snap = SlidingPanel(SlideType::FromTop, 1.5f);  // limited to 1
  snap.gameObject().SetActive(true);
  world.Frame();
  EXPECT_EQ(snap.rectObject->anchoredPosition(), Vector2(40, 30));
}

TEST_F(MenuMotion, FansTurnAlwaysWithoutABodyAndOnAVehicleOnlyWhileItMoves) {
  GameObject& fan = GameObject::Create("fan");
  fan.AddComponent<FanRotate>().RotateAxis = Axis::Z;  // 40 degrees a second
  GameObject& bike = GameObject::Create("bike");
  auto& body = bike.AddComponent<engine::Rigidbody>();
  body.useGravity = false;
  bike.AddComponent<engine::BoxCollider>();
  GameObject& wheel = GameObject::Create("wheel", &bike.transform());
  // The wheel has no body of its own; the one on its parent decides whether it turns. Gravity is
  // off so that the bike really is at rest for the first half second.
  wheel.AddComponent<FanRotate>();
  RunTo(0.5);
  // 40 degrees a second for 0.5 s is 20.
  EXPECT_NEAR(fan.transform().localEulerAngles().z, 20, 0.1f);
  EXPECT_EQ(wheel.transform().localRotation(), engine::Quaternion::identity());
  body.SetVelocity({0, 0, 3});
  world.RunFrames(6);
  // Six frames are 0.1 s, so at most 4 degrees; the limit of 3 leaves room for a frame that passes
  // before the body is seen to move.
  EXPECT_GT(wheel.transform().localEulerAngles().x, 3.0f);
}

TEST_F(MenuMotion, TheBackgroundScrollsLogsEachFrameAndPutsItsOffsetBackWhenDisabled) {
  GameObject& sparks = GameObject::Create("collision");
  auto& ps = sparks.AddComponent<engine::ParticleSystem>();
  // With its own start switched off, the particle system can only be playing because the
  // background script started it.
  ps.playOnAwake = false;
  auto& psr = sparks.AddComponent<engine::ParticleSystemRenderer>();
  GameObject& bg = GameObject::Create("bg");
  auto& renderer = engine::AddMeshRenderer(bg, engine::Mesh::Box({1, 1, 1}), engine::Material::Create());
  renderer.material()->mainTextureOffset = {0.25f, 0.5f};
  bg.AddComponent<bgScrollling>().speed = 0.5f;
  world.Frame();
  EXPECT_TRUE(ps.isPlaying());
  EXPECT_EQ(psr.sortingOrder, 50);
  EXPECT_EQ(LogCount("bgScrollling on bg: partical1 is missing"), 1u);
  RunTo(1.5);  // 0.75 of a turn
  EXPECT_NEAR(renderer.material()->mainTextureOffset.x, 0.75f, 0.01f);
  // The script writes the whole offset, so the material's own 0.5 in y is replaced by 0 while it
  // scrolls.
  EXPECT_EQ(renderer.material()->mainTextureOffset.y, 0.0f);
  RunTo(2.5);  // 1.25: wrapped
  EXPECT_NEAR(renderer.material()->mainTextureOffset.x, 0.25f, 0.01f);
  // 2.5 s is about 150 frames with a line in each; 140 leaves some slack.
  EXPECT_GE(LogCount("X1 :"), 140u);
  bg.SetActive(false);
  // At this moment the scrolled x is also about 0.25, so it is y going from 0 back to 0.5 that
  // proves the restore.
  EXPECT_EQ(renderer.material()->mainTextureOffset, Vector2(0.25f, 0.5f));
}

TEST_F(MenuMotion, ADrifterMovesInItsOwnSpace) {
  GameObject& cloud = GameObject::Create("cloud");
  cloud.transform().SetEulerAngles({0, 90, 0});  // its own -x is the world's +z
  cloud.AddComponent<ScrollScript>();
  RunTo(2.0);
  // Six units in two seconds is 3 a second along its own -x.
  EXPECT_LT(Vector3::Distance(cloud.transform().position(), {0, 0, 6}), 0.05f);
}

TEST_F(MenuMotion, ADraggedObjectFollowsThePointerOnThePlaneZZero) {
  GameObject& view = GameObject::Create("Main Camera");
  view.SetTag("MainCamera");
  auto& camera = view.AddComponent<engine::Camera>();
  // Without perspective, a point on the screen has the same world x and y at any depth, so moving
  // the piece to z = 0 does not shift it sideways.
  camera.orthographic = true;
  camera.orthographicSize = 5;
  view.transform().SetPosition({0, 0, -10});
  GameObject& piece = GameObject::Create("piece");
  piece.transform().SetPosition({1, 1, 3});
  auto& drag = piece.AddComponent<Drag>();
  int downs = 0, moves = 0, ups = 0;
  drag.ActionDownEvent = [&] { ++downs; };
  drag.ActionMoveEvent = [&] { ++moves; };
  drag.ActionUpEvent = [&] { ++ups; };
  // The pointer is hidden first so that its return after OnMouseUp is a visible change.
  engine::Cursor::SetVisible(false);
  const Vector3 start = engine::Input::mousePosition();
  const Vector3 grabbed = camera.ScreenToWorldPoint(start);
  drag.OnMouseDown();
  drag.OnMouseDrag();
  EXPECT_LT(Vector3::Distance(piece.transform().position(), {1, 1, 0}), 1e-3f) << "held still, only z changes";
  // The offset is the piece's position before the drag, z = 3 included, minus the grabbed point;
  // keeping it stops the piece from jumping to centre itself on the pointer.
  EXPECT_LT(Vector3::Distance(drag.offset, Vector3(1, 1, 3) - grabbed), 1e-3f);
  drag.OnMouseUp();
  EXPECT_TRUE(engine::Cursor::visible());
  EXPECT_EQ(downs + moves + ups, 3);
}

// The done flag is static, shared by every such step, and is already true before a slide begins.
// StartSlide clears it and the end of the turn sets it again.
TEST_F(MenuMotion, TheRotationStepTurnsOnceFlagsItselfAndGoes) {
  GameObject& logo = GameObject::Create("logo");
  auto& step = logo.AddComponent<SlideEffect>();
  EXPECT_TRUE(SlideEffect::isSlideEffectDone);
  // 90 degrees at 60 a second takes 1.5 s, instead of the 2 s given as the duration. The checks
  // below also show a wait of about half a second before the turn, so it ends near 2.0 s.
  step.StartSlide(90, 2.0f, 60.0f, "y");  // the speed wins: 1.5 s of turning
  EXPECT_FALSE(SlideEffect::isSlideEffectDone);
  RunTo(0.49);
  EXPECT_EQ(logo.transform().rotation(), engine::Quaternion::identity());
  RunTo(2.1);
  EXPECT_TRUE(SlideEffect::isSlideEffectDone);
  EXPECT_NEAR(logo.transform().eulerAngles().y, 90, 0.01f);
  EXPECT_NE(logo.GetComponent<SlideEffect>(), nullptr);
  // The component outlives the turn by about another half second and then removes itself, leaving
  // the object and its new rotation.
  RunTo(2.6);
  EXPECT_EQ(logo.GetComponent<SlideEffect>(), nullptr);
}

TEST_F(MenuMotion, TheTimingLoopWaitsUnderASecondEachTimeAndChangesNothing) {
  GameObject& o = GameObject::Create("idle");
  auto& loop = o.AddComponent<BlinkEffect>();
  // Starts outside the 0 to 1 range, so the first value seen counts as a change.
  float last = -1;
  int changes = 0;
  while (engine::Time::time < 10) {
    world.Frame();
    EXPECT_GE(loop.time, 0.0f);
    EXPECT_LE(loop.time, 1.0f);
    if (loop.time != last) ++changes;
    last = loop.time;
  }
  // Waits of under a second each mean more than ten of them fit in 10 s.
  EXPECT_GT(changes, 10);
  EXPECT_EQ(o.transform().position(), Vector3::zero());
  EXPECT_EQ(Errors(), 0u) << FirstError();
}

}  // namespace
}  // namespace game
