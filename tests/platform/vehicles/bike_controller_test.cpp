// The player's motorbike on flat ground: gearbox, brakes, reverse, steering and lean, and the
// switches that take its drive away.
#include "platform/vehicles/bike_controller.h"

#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// The pointers are null until MakeBike runs. Each test declares a Bike first and fills it inside
// Build, so the handles outlive the lambda.
struct Bike {
  GameObject* object = nullptr;
  BikeController* bc = nullptr;
  GameObject* lean = nullptr;
};

// Gives the bike a child "Model" and makes it the lean pivot, so a lean can show on the child
// while the physics body stays upright.
Bike MakeBike(float yaw = 0) {
  Bike b;
  b.object = &testing::BikeBody("Bike", {}, yaw);
  b.bc = &b.object->AddComponent<BikeController>();
  b.lean = &GameObject::Create("Model", &b.object->transform());
  b.bc->leanPivot = b.lean;
  return b;
}

TEST_F(Fixture, TheAutomaticGearboxShiftsUpAsItGathersSpeed) {
  Bike b;
  Build([&] {
    testing::Ground();
    b = MakeBike();
  });
  b.bc->throttle = 1;
  int lastGear = 1;
  bool gearsOnlyClimb = true;
  // The lowest starts far above any engine speed, so the first frame's reading replaces it; the
  // highest values start at 0 for the same reason.
  float lowestRpm = 1e9f, highestRpm = 0, fullPower = 0;
  for (int i = 0; i < 60 * 30; ++i) {
    Frames(1);
    // Compare before lastGear is overwritten. One downshift turns the flag false for good, even if
    // the gear climbs again later.
    gearsOnlyClimb = gearsOnlyClimb && b.bc->currentGear >= lastGear;
    lastGear = b.bc->currentGear;
    lowestRpm = std::min(lowestRpm, b.bc->rpm());
    highestRpm = std::max(highestRpm, b.bc->rpm());
    fullPower = std::max(fullPower, b.bc->shiftPower());
    EXPECT_GE(b.bc->shiftPower(), 0);
    EXPECT_LE(b.bc->shiftPower(), 100);
  }
  EXPECT_TRUE(gearsOnlyClimb);
  EXPECT_EQ(b.bc->currentGear, b.bc->gearCount);
  EXPECT_GE(lowestRpm, b.bc->idleRpm - 1);
  EXPECT_LE(highestRpm, b.bc->maxRpm);
  EXPECT_EQ(fullPower, 100);
  EXPECT_GT(b.bc->speed(), b.bc->maxSpeed * 0.85f);
  EXPECT_LE(b.bc->speed(), b.bc->maxSpeed + 1);
  EXPECT_TRUE(b.bc->grounded());
  EXPECT_FALSE(b.bc->neutral);
}

TEST_F(Fixture, ReverseThrottleBrakesFirstThenBacksUpInGearZero) {
  Bike b;
  Build([&] {
    testing::Ground();
    b = MakeBike();
  });
  b.bc->throttle = 1;
  Seconds(5);
  float fast = b.bc->speed();
  b.bc->throttle = 0;
  b.bc->reverseThrottle = -1;
  // One second is short enough that the bike is still rolling forwards in a forward gear, having
  // only lost speed. The eight seconds after it cover the stop and the change to gear 0.
  Seconds(1);
  EXPECT_LT(b.bc->speed(), fast - 20);
  EXPECT_GE(b.bc->forwardSpeed(), 0);
  EXPECT_GE(b.bc->currentGear, 1);
  Seconds(8);
  EXPECT_LT(b.bc->forwardSpeed(), -5);
  EXPECT_GE(b.bc->forwardSpeed(), -b.bc->reverseSpeed - 1);
  EXPECT_EQ(b.bc->currentGear, 0) << "the gear display reads reverse";
}

TEST_F(Fixture, TheManualGearboxDrivesInTheChosenGearOnly) {
  Bike b;
  Build([&] {
    testing::Ground();
    b = MakeBike();
  });
  // Manual shifts are ignored while the automatic gearbox is on, so this comes before the shifting
  // below.
  b.bc->automaticGear = false;
  b.bc->ToggleNeutral();
  EXPECT_TRUE(b.bc->neutral);
  b.bc->throttle = 1;
  Seconds(2);
  EXPECT_LT(b.bc->speed(), 1) << "in neutral the engine drives nothing";
  EXPECT_GT(b.bc->rpm(), b.bc->idleRpm + 1000) << "but revs";
  b.bc->ShiftUp();  // out of neutral into first
  EXPECT_FALSE(b.bc->neutral);
  EXPECT_EQ(b.bc->currentGear, 1);
  Seconds(6);
  // Each gear covers an equal share of the top speed: with 200 km/h and 5 gears, first would end
  // at 40.
  float firstTop = b.bc->maxSpeed / b.bc->gearCount;
  EXPECT_LE(b.bc->speed(), firstTop + 2) << "first gear tops out";
  EXPECT_GT(b.bc->speed(), firstTop * 0.8f);
  b.bc->ShiftUp();
  Seconds(3);
  EXPECT_GT(b.bc->speed(), firstTop + 5);
  b.bc->throttle = 0;
  b.bc->reverseThrottle = -1;
  Seconds(6);
  b.bc->reverseThrottle = 0;
  b.bc->ShiftDown();
  // Two steps from second: 2 to 1, then 1 to 0. Neutral is no stop on the way.
  b.bc->ShiftDown();
  EXPECT_EQ(b.bc->currentGear, 0);
  // In manual, the forward throttle drives the bike backwards in gear 0; the reverse throttle is
  // already released.
  b.bc->throttle = 1;
  Seconds(3);
  EXPECT_LT(b.bc->forwardSpeed(), -5) << "gear 0 is reverse";

  b.bc->automaticGear = true;
  // No frame runs between here and the check, so the automatic gearbox cannot change the gear by
  // itself.
  int g = b.bc->currentGear;
  b.bc->ShiftUp();
  EXPECT_EQ(b.bc->currentGear, g) << "the automatic gearbox ignores manual shifts";
}

TEST_F(Fixture, ItTurnsWhereItIsSteeredStayingUprightWhileTheModelLeans) {
  Bike b;
  Build([&] {
    testing::Ground();
    b = MakeBike();
  });
  b.bc->throttle = 0.7f;
  Seconds(4);
  b.bc->steering = 1;
  Seconds(0.5f);
  float heading = testing::HeadingOf(b.object->transform());
  EXPECT_GT(heading, 10);
  EXPECT_GT(b.object->transform().up().y, 0.99f) << "the body stays upright";
  EXPECT_GT(b.bc->lean(), 10) << "leaning into the right-hander";
  // Euler angles read from 0 to 360, so a 15 degree roll to the right shows as 345. The upper
  // bound alone would also accept a roll to the left, which reads 15; the check against 180 rules
  // that out.
  EXPECT_LT(b.lean->transform().localEulerAngles().z, 360 - 10) << "the model rolls right";
  EXPECT_GT(b.lean->transform().localEulerAngles().z, 180);
}

TEST_F(Fixture, StoppedInputOrACrashTakesTheDriveAway) {
  Bike b;
  Build([&] {
    testing::Ground();
    b = MakeBike();
  });
  b.bc->stopInput = true;
  b.bc->throttle = 1;
  b.bc->steering = 1;
  Seconds(3);
  EXPECT_LT(b.bc->speed(), 1);
  EXPECT_NEAR(testing::HeadingOf(b.object->transform()), 0, 0.5);
  // Throttle and steering are still held, so clearing this flag alone must bring the drive back.
  b.bc->stopInput = false;
  Seconds(1);
  EXPECT_GT(b.bc->speed(), 10);

  b.bc->crashed = true;
  // Multiplying on the right rolls the bike about its own forward axis. At 60 degrees up.y is cos
  // 60 = 0.5, so the check below needs it to have tipped further.
  b.object->transform().SetRotation(b.object->transform().rotation() * Quaternion::Euler(0, 0, 60));
  Seconds(3);
  EXPECT_LT(b.object->transform().up().y, 0.5f) << "a crashed bike gets no upright help";
  EXPECT_LT(b.bc->speed(), 30);
}

}  // namespace
}  // namespace engine
