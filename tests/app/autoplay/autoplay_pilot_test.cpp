// The autopilot's choices on made-up routes: steer toward the route, slow for bends it
// cannot take at speed, get out when stuck, ride through the gates, pass rivals wide and
// kick the ones alongside.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "app/autoplay_pilot.h"

namespace app {
namespace {

using engine::Vector3;

// A straight road north (+z), a point every 5 m.
std::vector<Vector3> Straight(int points = 400) {
  std::vector<Vector3> r;
  for (int i = 0; i < points; ++i) r.push_back({0, 0, 5.0f * i});
  return r;
}

// 200 m north, then a right-angle bend of radius `radius` to the east, then east.
std::vector<Vector3> BendRight(float radius) {
  std::vector<Vector3> r;
  for (float z = 0; z < 200; z += 5) r.push_back({0, 0, z});
  const int steps = 12;
  for (int k = 0; k <= steps; ++k) {
    float a = static_cast<float>(M_PI / 2) * k / steps;
    r.push_back({radius - radius * std::cos(a), 0, 200 + radius * std::sin(a)});
  }
  for (float x = radius + 5; x < radius + 400; x += 5) r.push_back({x, 0, 200 + radius});
  return r;
}

PilotView Riding(Vector3 at, Vector3 heading, float speed) {
  PilotView v;
  v.position = at;
  v.forward = heading;
  v.up = {0, 1, 0};
  v.speed = speed;
  return v;
}

TEST(Autopilot, OnAStraightRoadItHoldsTheGasAndKeepsStraight) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  PilotButtons b = pilot.Decide(Riding({0, 0, 12}, {0, 0, 1}, 20));
  EXPECT_TRUE(b.gas);
  EXPECT_FALSE(b.brake);
  EXPECT_FALSE(b.left);
  EXPECT_FALSE(b.right);
  EXPECT_EQ(pilot.waypoint(), 2);
  EXPECT_NEAR(pilot.wantedSteering(), 0, 1e-4);
}

TEST(Autopilot, SteersBackTowardTheRouteWithTheRightButton) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  // Four metres left of the line: the route is to the right.
  PilotView v = Riding({-4, 0, 50}, {0, 0, 1}, 15);
  PilotButtons b = pilot.Decide(v);
  EXPECT_GT(pilot.wantedSteering(), 0.2f);
  EXPECT_TRUE(b.right);
  EXPECT_FALSE(b.left);
  // Once the button's value is past what is wanted, it lets go and the value falls back.
  v.rightValue = 1.0f;
  b = pilot.Decide(v);
  EXPECT_FALSE(b.right);
  // Right of the line: the left button.
  b = pilot.Decide(Riding({4, 0, 60}, {0, 0, 1}, 15));
  EXPECT_TRUE(b.left);
  EXPECT_FALSE(b.right);
  // A small drift asks for less than a steering button can give: nothing is pressed.
  b = pilot.Decide(Riding({-0.05f, 0, 70}, {0, 0, 1}, 15));
  EXPECT_FALSE(b.left || b.right);
}

TEST(Autopilot, BrakesBeforeABendTooTightForItsSpeedButNotAtAPaceItHolds) {
  Autopilot pilot(BendRight(25), engine::BikeChassisSettings{});
  // 60 m before a 25 m bend at 150 km/h: far too fast.
  PilotButtons fast = pilot.Decide(Riding({0, 0, 140}, {0, 0, 1}, 150 / 3.6f));
  EXPECT_TRUE(fast.brake);
  EXPECT_FALSE(fast.gas);
  EXPECT_LT(pilot.allowedSpeed(), 150 / 3.6f);
  // The same place at 40 km/h is fine.
  PilotButtons slow = pilot.Decide(Riding({0, 0, 140}, {0, 0, 1}, 40 / 3.6f));
  EXPECT_TRUE(slow.gas);
  EXPECT_FALSE(slow.brake);
  // A wide bend lets it keep going fast.
  Autopilot wide(BendRight(400), engine::BikeChassisSettings{});
  EXPECT_TRUE(wide.Decide(Riding({0, 0, 140}, {0, 0, 1}, 150 / 3.6f)).gas);
}

TEST(Autopilot, FacingBackwardsItTurnsRoundHard) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  pilot.Decide(Riding({0, 0, 100}, {0.1f, 0, -1}, 5));
  EXPECT_EQ(std::fabs(pilot.wantedSteering()), 1.0f);
}

TEST(Autopilot, WhenStuckItBacksOffThenAsksForAReset) {
  PilotSettings s;
  Autopilot pilot(Straight(), engine::BikeChassisSettings{}, s);
  PilotView v = Riding({0, 0, 100}, {0, 0, 1}, 0);
  v.dt = 0.1f;
  int backOffs = 0, resets = 0;
  bool wasBacking = false;
  for (int i = 0; i < 400; ++i) {
    PilotButtons b = pilot.Decide(v);
    if (pilot.backingOff()) {
      EXPECT_TRUE(b.brake);  // the brake backs a standing bike up
      EXPECT_FALSE(b.gas);
    }
    if (pilot.backingOff() && !wasBacking) ++backOffs;
    wasBacking = pilot.backingOff();
    if (b.reset) ++resets;
  }
  // 40 s against a wall: tries backing off, then a reset, over and over.
  EXPECT_GE(backOffs, 4);
  EXPECT_GE(resets, 2);
  // Making way again: no more of it.
  Autopilot free(Straight(), engine::BikeChassisSettings{}, s);
  for (int i = 0; i < 100; ++i) {
    PilotView moving = Riding({0, 0, 10.0f + i}, {0, 0, 1}, 10);
    moving.dt = 0.1f;
    PilotButtons b = free.Decide(moving);
    EXPECT_FALSE(free.backingOff());
    EXPECT_FALSE(b.reset);
  }
}

TEST(Autopilot, FindsTheRouteAgainAfterBeingThrownFarFromIt) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  pilot.Decide(Riding({0, 0, 10}, {0, 0, 1}, 10));
  EXPECT_EQ(pilot.waypoint(), 2);
  pilot.Decide(Riding({30, 0, 1500}, {0, 0, 1}, 10));  // a reset or a ragdoll landed it further on
  EXPECT_EQ(pilot.waypoint(), 300);
  EXPECT_EQ(pilot.Ahead(10).z, 1510);
}

TEST(Autopilot, ARouteOfFewerThanTwoPointsGivesNothingToDo) {
  Autopilot pilot({{0, 0, 0}}, engine::BikeChassisSettings{});
  EXPECT_EQ(pilot.Decide(Riding({0, 0, 0}, {0, 0, 1}, 0)), PilotButtons{});
}

// Beside a checkpoint, off the road: the route ahead would take it past the gate; the gate
// comes first. Past it, it goes back for it; once inside, it looks past it again.
TEST(Autopilot, RidesThroughTheNextGateRatherThanPastIt) {
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  PilotView beside = Riding({15, 0, 200}, {0, 0, 1}, 5);
  beside.hasGate = true;
  beside.gate = {0, 0, 202};
  pilot.Decide(beside);
  EXPECT_LT(pilot.wantedSteering(), -0.2f);  // hard left, into the gate
  EXPECT_TRUE(pilot.Decide(beside).left);

  PilotView past = Riding({1, 0, 230}, {0, 0, 1}, 5);
  past.hasGate = true;
  past.gate = {0, 0, 202};
  pilot.Decide(past);
  EXPECT_EQ(std::fabs(pilot.wantedSteering()), 1.0f);  // turn round for it

  PilotView inside = Riding({0.5f, 0, 201}, {0, 0, 1}, 15);
  inside.hasGate = true;
  inside.gate = {0, 0, 202};
  pilot.Decide(inside);
  EXPECT_LT(std::fabs(pilot.wantedSteering()), 0.2f);

  // A gate far ahead changes nothing: it rides the route.
  PilotView far = Riding({-4, 0, 50}, {0, 0, 1}, 15);
  far.hasGate = true;
  far.gate = {30, 0, 400};
  pilot.Decide(far);
  const float withFarGate = pilot.wantedSteering();
  far.hasGate = false;
  pilot.Decide(far);
  EXPECT_FLOAT_EQ(withFarGate, pilot.wantedSteering());
}

TEST(Autopilot, PassesARivalInItsPathWideAndKicksOneAlongside) {
  struct Case {
    const char* what;
    Vector3 rival;
    float steering;  // sign of the steering wanted, 0 for none
    bool kickLeft, kickRight;
  };
  // The bike at (0, 0, 100) heading north on the route's line.
  const Case cases[] = {
      {"rival 20 m ahead, a metre to the right: passes it on the left", {1, 0, 120}, -1, false, false},
      {"rival 20 m ahead, a metre to the left: passes it on the right", {-1, 0, 120}, 1, false, false},
      {"rival far ahead: rides its line", {0.5f, 0, 180}, 0, false, false},
      {"rival well to the side: rides its line", {6, 0, 110}, 0, false, false},
      {"rival alongside on the right: kicks right and edges away", {1.4f, 0, 100.5f}, -1, false, true},
      {"rival alongside on the left: kicks left and edges away", {-1.4f, 0, 99.5f}, 1, true, false},
  };
  for (const Case& c : cases) {
    Autopilot pilot(Straight(), engine::BikeChassisSettings{});
    PilotView v = Riding({0, 0, 100}, {0, 0, 1}, 20);
    v.rivals = {c.rival};
    PilotButtons b = pilot.Decide(v);
    const float steer = pilot.wantedSteering();
    if (c.steering == 0) {
      EXPECT_NEAR(steer, 0, 1e-4) << c.what;
    } else {
      EXPECT_GT(steer * c.steering, 0.05f) << c.what;
    }
    EXPECT_EQ(b.kickLeft, c.kickLeft) << c.what;
    EXPECT_EQ(b.kickRight, c.kickRight) << c.what;
  }
  // A kick, then none until the leg is ready again.
  Autopilot pilot(Straight(), engine::BikeChassisSettings{});
  PilotView v = Riding({0, 0, 100}, {0, 0, 1}, 20);
  v.rivals = {{1.4f, 0, 100}};
  v.dt = 0.1f;
  int kicks = 0;
  for (int i = 0; i < 20; ++i) kicks += pilot.Decide(v).kickRight;
  EXPECT_EQ(kicks, 3);  // at 0, 0.8 and 1.6 s of 2 s
}

}  // namespace
}  // namespace app
