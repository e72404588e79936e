// The rivals' bike physics on flat ground.
#include "platform/vehicles/vehicle_controller.h"

#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// Each test fills a world through Build, sets the controller's throttle and steer fields as a
// driver would, lets simulated time pass and then reads back speed, heading and tilt. The handles
// in a Rival are raw pointers into the scene just built, so a test takes them from inside the
// Build callback and uses them only while that world lives.
struct Rival {
  GameObject* bike = nullptr;
  VehicleController* vc = nullptr;
  Rigidbody* body = nullptr;
};

Rival MakeRival(const Vector3& at = {}, float yaw = 0) {
  Rival r;
  r.bike = &testing::BikeBody("Rival", at, yaw);
  r.vc = &r.bike->AddComponent<VehicleController>();
  r.body = r.bike->GetComponent<Rigidbody>();
  return r;
}

float Uprightness(const Transform& t) { return t.up().y; }

TEST_F(Fixture, ThrottleDrivesItForwardOnItsWheelsAndBrakesStopIt) {
  Rival r;
  Build([&] {
    testing::Ground();
    r = MakeRival({0, 0, 0}, 30);
  });
  Seconds(0.5f);
  EXPECT_TRUE(r.vc->grounded());
  r.vc->throttle = 1;
  Seconds(4);
  EXPECT_GT(r.vc->speed(), 60);
  EXPECT_GT(Uprightness(r.bike->transform()), 0.99f);
  EXPECT_NEAR(testing::HeadingOf(r.bike->transform()), 30, 1);
  // Its origin rides on the ground, a little above it.
  EXPECT_NEAR(r.bike->transform().position().y, 0.2f, 0.15f);
  // The dot product of two unit vectors shows that the bike moves where it points; speed alone
  // would not reveal a sideways slide.
  Vector3 along = r.body->velocity().normalized();
  EXPECT_GT(Vector3::Dot(along, r.bike->transform().forward()), 0.99f);

  r.vc->throttle = -1;
  float stoppedAfter = -1, fastestBackwardsWhileStopping = 0;
  // The loop ends at the first slow frame, so the reversing that follows never counts as being
  // thrown backwards. A stop at frame 90 gives 1.5 s; -1 means six seconds were not enough.
  for (int i = 0; i < 60 * 6 && stoppedAfter < 0; ++i) {
    Frames(1);
    fastestBackwardsWhileStopping = std::min(fastestBackwardsWhileStopping, r.vc->forwardSpeed());
    if (r.vc->speed() < 0.5f) stoppedAfter = i / 60.0f;
  }
  EXPECT_GT(stoppedAfter, 0) << "the brakes stop it";
  EXPECT_GT(fastestBackwardsWhileStopping, -0.5f) << "braking never throws it backwards";
  Seconds(4);
  EXPECT_LT(r.vc->forwardSpeed(), -5) << "held, the brake then backs it up";
  EXPECT_GE(r.vc->forwardSpeed(), -r.vc->reverseSpeed - 1);
}

TEST_F(Fixture, SteeringTurnsItAndTheEngineStopLeavesItRolling) {
  Rival r;
  Build([&] {
    testing::Ground();
    r = MakeRival();
  });
  r.vc->throttle = 0.6f;
  Seconds(3);
  r.vc->steer = 1;
  Seconds(1);
  float h = testing::HeadingOf(r.bike->transform());
  EXPECT_GT(h, 20) << "positive steering turns right";
  EXPECT_GT(Uprightness(r.bike->transform()), 0.99f);
  r.vc->steer = -1;
  Seconds(1);
  // This comparison relies on the heading staying clear of 180 degrees, where HeadingOf wraps to
  // negative values.
  EXPECT_LT(testing::HeadingOf(r.bike->transform()), h - 20);

  r.vc->steer = 0;
  float before = r.vc->speed();
  r.vc->StopEngine();
  // Full throttle is asked for on purpose: the bike must slow down even so.
  r.vc->throttle = 1;
  Seconds(2);
  EXPECT_FALSE(r.vc->engineRunning());
  EXPECT_LT(r.vc->speed(), before);
}

TEST_F(Fixture, KickedWhileSwitchedOffItTumblesAndSwitchedOnAgainItRightsItself) {
  Rival r;
  Build([&] {
    testing::Ground();
    r = MakeRival();
  });
  r.vc->throttle = 0.5f;
  Seconds(2);
  // A kick: the controller off, the bike stopped and thrown along world x with a spin about it.
  r.vc->SetEnabled(false);
  r.body->SetVelocity(Vector3::zero());
  r.body->AddForce({1000, 0, 0}, ForceMode::Impulse);
  r.body->AddTorque({1000, 0, 0}, ForceMode::Impulse);
  Seconds(3);
  EXPECT_LT(Uprightness(r.bike->transform()), 0.7f) << "nothing holds it up";
  r.vc->SetEnabled(true);
  Seconds(2);
  EXPECT_GT(Uprightness(r.bike->transform()), 0.98f);
  EXPECT_TRUE(r.vc->grounded());
  Seconds(2);
  EXPECT_GT(r.vc->speed(), 20) << "and rides on";
}

TEST_F(Fixture, StuckAgainstAWallItBacksOffOnlyWithAutomaticReverse) {
  for (bool automatic : {true, false}) {
    // The old world goes first; assigning alone would construct the new one while the old still
    // lived.
    world_.reset();
    world_ = std::make_unique<World>();
    Rival r;
    Build([&] {
      testing::Ground();
      GameObject& wall = GameObject::Create("Wall");
      wall.transform().SetPosition({0, 2, 12});
      wall.AddComponent<BoxCollider>().size = {20, 4, 1};
      r = MakeRival();
    });
    r.vc->automaticReverse = automatic;
    r.vc->throttle = 1;
    bool backedOff = false;
    for (int i = 0; i < 60 * 8; ++i) {
      Frames(1);
      // The result is latched, since backing off is a passing phase that may be over when the loop
      // ends.
      backedOff = backedOff || (r.vc->reversing() && r.vc->forwardSpeed() < -1);
    }
    EXPECT_EQ(backedOff, automatic);
  }
}

}  // namespace
}  // namespace engine
