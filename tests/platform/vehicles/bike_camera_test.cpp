// The race follow camera and the control package's touch button.
#include "platform/vehicles/bike_camera.h"

#include "platform/ui/selectable.h"
#include "platform/ui/pointer_event_data.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/touch_button.h"
#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// The pointers refer to objects of the current world, so a Scene is made again whenever world_ is
// replaced.
struct Scene {
  GameObject *bike = nullptr, *seat = nullptr, *pause = nullptr, *lookBack = nullptr;
  BikeCamera* camera = nullptr;
};

// With a target the camera is given the bike directly. Without one it gets a callback that returns
// the bike and, if asked is set, records that it was called.
Scene Make(bool withTarget, GameObject** asked = nullptr) {
  Scene s;
  testing::Ground();
  s.bike = &testing::BikeBody("Bike", {0, 0, 0}, 90);
  auto& bc = s.bike->AddComponent<BikeController>();
  s.seat = &GameObject::Create("Seat", &s.bike->transform());
  s.seat->transform().SetLocalPosition({0, 1, 0});
  bc.riderMount = s.seat;
  s.pause = &GameObject::Create("PAUSEBUTTON");
  s.pause->AddComponent<Button>();
  s.lookBack = &GameObject::Create("LookBack");
  s.lookBack->AddComponent<TouchButton>();
  GameObject& cam = GameObject::Create("Main Camera");
  s.camera = &cam.AddComponent<BikeCamera>();
  s.camera->pauseButton = s.pause;
  s.camera->lookBackButton = s.lookBack;
  // The callback runs after this function has returned, so it captures a copy of the pointer
  // rather than the local Scene.
  GameObject* bike = s.bike;
  if (withTarget) s.camera->target = bike;
  else s.camera->defaultTarget = [bike, asked] {
    if (asked) *asked = bike;
    return bike;
  };
  return s;
}

TEST_F(Fixture, WithoutATargetItAsksForTheGamesBikeAndLooksAtItsRider) {
  Scene s;
  GameObject* asked = nullptr;
  Build([&] { s = Make(false, &asked); });
  Frames(1);
  // Shows that the bike came through the callback; the target alone would not tell how it was
  // found.
  EXPECT_EQ(asked, s.bike);
  EXPECT_EQ(s.camera->target, s.bike);
  EXPECT_EQ(s.camera->riderTarget, s.seat);
}

TEST_F(Fixture, ItFollowsBehindAndAboveAndLooksBackWhileTheButtonIsHeld) {
  Scene s;
  Build([&] { s = Make(true); });
  s.bike->GetComponent<BikeController>()->throttle = 1;
  Seconds(3);
  Transform& cam = s.camera->transform();
  Vector3 bike = s.bike->transform().position();
  // A copy from before the button is pressed, while cam is a reference and shows the camera's
  // later positions.
  Vector3 heading = s.bike->transform().forward();
  Vector3 offset = cam.position() - bike;
  // The dot product with the unit heading is the distance along the road in metres, so below -4
  // means more than 4 m behind.
  EXPECT_LT(Vector3::Dot(offset, heading), -4) << "behind";
  EXPECT_GT(offset.y, 1.5f) << "above";
  EXPECT_GT(Vector3::Dot(cam.forward(), heading), 0.8f) << "looking the way the bike goes";
  EXPECT_FALSE(s.camera->reverseView);

  auto* button = s.lookBack->GetComponent<TouchButton>();
  button->OnPointerDown(PointerEventData{});
  Frames(1);
  EXPECT_TRUE(button->pressed());
  EXPECT_TRUE(s.camera->reverseView);
  // The camera must be in front one frame after the press, so the view cuts over instead of
  // swinging round. The bike's position is read again because it has moved on.
  EXPECT_GT(Vector3::Dot(cam.position() - s.bike->transform().position(), heading), 4) << "in front, looking back";
  EXPECT_LT(Vector3::Dot(cam.forward(), heading), -0.8f);
  button->OnPointerUp(PointerEventData{});
  Frames(1);
  EXPECT_FALSE(s.camera->reverseView);
}

TEST_F(Fixture, FullThrottleMakesThePauseButtonUnclickable) {
  Scene s;
  Build([&] { s = Make(true); });
  auto* bc = s.bike->GetComponent<BikeController>();
  auto* pause = s.pause->GetComponent<Button>();
  s.camera->Throttle(1);
  EXPECT_EQ(bc->throttle, 1);
  EXPECT_FALSE(pause->interactable);
  // Just short of full throttle already frees the button, so the block belongs to full throttle
  // alone.
  s.camera->Throttle(0.99f);
  EXPECT_FLOAT_EQ(bc->throttle, 0.99f);
  EXPECT_TRUE(pause->interactable);
  // Blocks the button again first, so that the next call shows zero throttle releasing it.
  s.camera->Throttle(1);
  s.camera->Throttle(0);
  EXPECT_EQ(bc->throttle, 0);
  EXPECT_TRUE(pause->interactable);
  EXPECT_TRUE(s.camera->CallOperation("Throttle", 1.0f)) << "a button binds it by name";
  EXPECT_FALSE(pause->interactable);
}

TEST_F(Fixture, ATouchButtonIsPressedWhileAnyFingerHoldsItAndNotOnceHidden) {
  TouchButton* b = nullptr;
  Build([&] { b = &GameObject::Create("Right").AddComponent<TouchButton>(); });
  PointerEventData finger;
  // Two presses stand for two fingers. One release leaves one still holding, so the button must
  // count presses rather than keep a single flag.
  b->OnPointerDown(finger);
  b->OnPointerDown(finger);
  b->OnPointerUp(finger);
  EXPECT_TRUE(b->pressed());
  b->OnPointerUp(finger);
  EXPECT_FALSE(b->pressed());
  b->OnPointerUp(finger);
  EXPECT_FALSE(b->pressed()) << "an extra release does not go negative";
  // Had the extra release taken the count to -1, this press would bring it to 0 and heldFor would
  // not grow.
  b->OnPointerDown(finger);
  Seconds(0.5f);
  EXPECT_GT(b->heldFor(), 0.4f);
  // Hiding the button while it is held must drop the press, and showing it again must not bring it
  // back; otherwise it could stay pressed with no finger on it.
  b->gameObject().SetActive(false);
  EXPECT_FALSE(b->pressed());
  b->gameObject().SetActive(true);
  EXPECT_FALSE(b->pressed());
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// Slow or fast, the bike stays as far from the camera (and so as big on screen).
TEST_F(Fixture, TheBikeStaysAsFarAwayAtAnySpeedAndTheLookBackLooksDownTheRoadBehind) {
  float apart[2] = {0, 0};
  for (int run = 0; run < 2; ++run) {
    world_.reset();
    world_ = std::make_unique<World>();
    Scene s;
    Build([&] { s = Make(true); });
    auto* bike = s.bike->GetComponent<BikeController>();
    // The two runs differ only in top speed, so a difference in distance comes from the speed.
    bike->maxSpeed = run == 0 ? 40.0f : 160.0f;
    bike->throttle = 1;
    // Long enough for the faster bike to get near its top speed; the assertion below fails the
    // test if it has not.
    Seconds(14);
    apart[run] = Vector3::Distance(s.camera->transform().position(), s.bike->transform().position());
    if (run == 1) {
      ASSERT_GT(bike->speed(), 140);
      s.lookBack->GetComponent<TouchButton>()->OnPointerDown(PointerEventData{});
      Frames(1);
      const Vector3 heading = s.bike->transform().forward();
      const Transform& cam = s.camera->transform();
      const Vector3 toRider = (s.seat->transform().position() - cam.position()).normalized();
      // A dot product below -0.95 puts the view within about 18 degrees of straight back.
      EXPECT_LT(Vector3::Dot(cam.forward(), heading), -0.95f) << "looking along the road behind";
      // Below 0.995 means at least about 6 degrees away from the rider, which tells a view down
      // the road from one aimed at the seat.
      EXPECT_LT(Vector3::Dot(cam.forward(), toRider), 0.995f) << "not straight at the rider";
    }
  }
  EXPECT_NEAR(apart[1], apart[0], 0.5f);
}

}  // namespace
}  // namespace engine
