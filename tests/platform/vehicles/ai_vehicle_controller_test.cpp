// The rivals' driver on a round route over flat ground.
#include "platform/vehicles/ai_vehicle_controller.h"

#include <cmath>
#include <utility>
#include <vector>

#include "platform/vehicles/brake_zone.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// The circle is about 754 m round, so 60 waypoints lie about 12.6 m apart.
constexpr float kRadius = 120;
constexpr int kPoints = 60;

// A circle of waypoints round (0, -kRadius), driven clockwise from (0, 0) heading +x.
Vector3 OnCircle(float angle, float radius = kRadius) {
  // A quarter turn gives (120, 0, -120), level with the centre on the +x side.
  return {radius * std::sin(angle), 0, radius * std::cos(angle) - kRadius};
}

GameObject& CircleRoute(const std::string& name) {
  GameObject& c = GameObject::Create(name);
  c.AddComponent<WaypointContainer>();
  for (int i = 0; i < kPoints; ++i) {
    // The half step puts waypoint 0 at 3 degrees and the last one at -3, so the start at angle 0
    // falls between them and a new rival has waypoint 0 ahead of it.
    float a = 2 * kPi * (i + 0.5f) / kPoints;
    GameObject& w = GameObject::Create("Waypoint", &c.transform());
    w.transform().SetPosition(OnCircle(a));
    // A yaw of 90 faces +x at angle 0 and grows with the angle, which keeps each waypoint facing
    // along the circle.
    w.transform().SetRotation(Quaternion::Euler(0, 90 + a * kRad2Deg, 0));
  }
  return c;
}

struct Rival {
  GameObject* bike;
  AIVehicleController* ai;
  VehicleController* vc;
};

// A positive lateral starts the bike inside the circle, on its right hand when driving clockwise:
// 3 puts it at a radius of 117.
Rival MakeRival(GameObject* route, float topSpeed, float lateral = 0) {
  // Just behind waypoint 0, heading along the route.
  GameObject& bike = testing::BikeBody("Rival", OnCircle(-0.02f, kRadius - lateral), 90 - 0.02f * kRad2Deg);
  auto& vc = bike.AddComponent<VehicleController>();
  auto& ai = bike.AddComponent<AIVehicleController>();
  ai.route = route;
  ai.topSpeed = topSpeed;
  ai.mayDrive = true;
  return {&bike, &ai, &vc};
}

// Signed: negative inside the circle, positive outside, with height ignored.
float DistanceFromCircle(const Vector3& p) { return std::hypot(p.x, p.z + kRadius) - kRadius; }

TEST_F(Fixture, ItFollowsTheRouteCountingWaypointsAndLapsWithinItsTopSpeed) {
  Rival r{};
  Build([&] {
    testing::Ground();
    r = MakeRival(&CircleRoute("route"), 70);
  });
  float worst = 0, fastest = 0;
  int passedAtLap = -1;
  // The frame limit makes a rival that never finishes fail the lap check instead of hanging the
  // test.
  for (int i = 0; i < 60 * 120 && r.ai->lap() < 2; ++i) {
    Frames(1);
    worst = std::max(worst, std::fabs(DistanceFromCircle(r.bike->transform().position())));
    fastest = std::max(fastest, r.vc->speed());
    // Taken on the first frame of lap 1, so it shows the exact count at which the lap turned over.
    if (r.ai->lap() == 1 && passedAtLap < 0) passedAtLap = r.ai->waypointsPassed();
  }
  EXPECT_EQ(r.ai->lap(), 2);
  EXPECT_EQ(passedAtLap, kPoints) << "a lap ends on passing the last waypoint";
  EXPECT_EQ(r.ai->waypointsPassed(), 2 * kPoints);
  EXPECT_LT(worst, 2.0f);
  EXPECT_LT(fastest, 73.0f);
  EXPECT_GT(fastest, 60.0f);
}

TEST_F(Fixture, EachRivalKeepsTheLaneItStartedIn) {
  Rival r{};
  Build([&] {
    testing::Ground();
    r = MakeRival(&CircleRoute("route"), 60, 3);
  });
  Seconds(20);
  // The lane of 3 lies inside the circle, so the distance has the opposite sign to currentLane.
  EXPECT_NEAR(DistanceFromCircle(r.bike->transform().position()), -3, 1.0);
  EXPECT_NEAR(r.ai->currentLane(), 3, 0.5);
}

TEST_F(Fixture, WithoutLeaveToDriveItHoldsStill) {
  Rival r{};
  Build([&] {
    testing::Ground();
    r = MakeRival(&CircleRoute("route"), 100);
  });
  r.ai->mayDrive = false;
  // Time to settle on the ground before the reference position is taken; otherwise that small
  // movement would count as driving.
  Seconds(0.5f);
  Vector3 at = r.bike->transform().position();
  Seconds(3);
  EXPECT_LT(Vector3::Distance(at, r.bike->transform().position()), 0.05f);
  EXPECT_EQ(r.ai->waypointsPassed(), 0);
  r.ai->mayDrive = true;
  Seconds(3);
  EXPECT_GT(r.vc->speed(), 30);
}

TEST_F(Fixture, AnActiveBrakeZoneSlowsItAndAnInactiveOneDoesNot) {
  for (bool active : {true, false}) {
    // The old world is destroyed before the new one is built. Assigning the new one directly would
    // have both alive for a moment.
    world_.reset();
    world_ = std::make_unique<World>();
    Rival r{};
    Build([&] {
      testing::Ground();
      GameObject& zones = GameObject::Create("B1");
      zones.AddComponent<BrakeZoneContainer>();
      // A zone over the half of the circle furthest from the start.
      GameObject& z = GameObject::Create("Zone", &zones.transform());
      z.transform().SetPosition({0, -5, -kRadius * 2});
      auto& zone = z.AddComponent<BrakeZone>();
      zone.targetSpeed = 40;
      // Centred on z -240 and 240 deep, the zone runs from -360 to -120, the line through the
      // circle's centre. Its width of 280 leaves 20 m to spare on either side.
      zone.size = {2 * kRadius + 40, 20, kRadius * 2};
      // The container is what gets switched off; the zone below it stays enabled itself and must
      // still have no effect.
      zones.SetActive(active);
      r = MakeRival(&CircleRoute("route"), 100);
    });
    float fastestInside = 0;
    for (int i = 0; i < 60 * 40; ++i) {
      Frames(1);
      Vector3 p = r.bike->transform().position();
      // Speeds count only beyond z -200, 80 m past the zone's edge, so the rival has had room to
      // slow down from its entry speed.
      if (p.z < -kRadius - 80) fastestInside = std::max(fastestInside, r.vc->speed());
    }
    if (active) EXPECT_LT(fastestInside, 45.0f);
    else EXPECT_GT(fastestInside, 60.0f);
  }
}

TEST_F(Fixture, SwitchedOffOrStoppedItLetsGoOfTheControls) {
  Rival r{};
  Build([&] {
    testing::Ground();
    r = MakeRival(&CircleRoute("route"), 100);
  });
  Seconds(3);
  EXPECT_GT(r.vc->throttle, 0);
  r.ai->SetEnabled(false);
  // No frame has run since the call, so the controls must be let go within SetEnabled itself.
  EXPECT_EQ(r.vc->throttle, 0);
  EXPECT_EQ(r.vc->steer, 0);
  Seconds(1);
  EXPECT_EQ(r.vc->throttle, 0) << "nothing opens it again while switched off";
  r.ai->SetEnabled(true);
  Seconds(1);
  EXPECT_GT(r.vc->throttle, 0);
  r.ai->StopEngine();
  EXPECT_FALSE(r.ai->mayDrive);
  EXPECT_FALSE(r.vc->engineRunning());
}

TEST_F(Fixture, ANewRouteStartsTheCountAgain) {
  Rival r{};
  GameObject* other = nullptr;
  Build([&] {
    testing::Ground();
    r = MakeRival(&CircleRoute("route"), 80);
    // Both routes have the same points, so a lower count can come only from the change of route,
    // not from where the waypoints lie.
    other = &CircleRoute("other");
  });
  Seconds(10);
  EXPECT_GT(r.ai->waypointsPassed(), 5);
  r.ai->route = other;
  Frames(3);
  // One is allowed because the bike may pass a waypoint during the three frames.
  EXPECT_LE(r.ai->waypointsPassed(), 1);
  EXPECT_EQ(r.ai->lap(), 0);
}

// A rival keeps what each bend ahead allows between steps: reshaping the route under it must
// show in the next physics step's target speed, both ways.
TEST_F(Fixture, ABendReshapedAheadChangesTheSpeedAtOnce) {
  Rival r{};
  GameObject* route = nullptr;
  Build([&] {
    testing::Ground();
    route = &CircleRoute("route");
    r = MakeRival(route, 200);
  });
  Frames(5);
  const float onTheCircle = r.ai->targetSpeed();
  ASSERT_LT(onTheCircle, 150) << "the circle's bend should hold it below its top speed";

  const auto& waypoints = route->transform().children();
  // Positions and rotations are copied out, since the loop below overwrites the waypoints in
  // place.
  std::vector<std::pair<Vector3, Quaternion>> circle;
  for (Transform* w : waypoints) circle.emplace_back(w->position(), w->rotation());
  for (size_t i = 0; i < waypoints.size(); ++i) {  // straight on along the start's tangent
    // Starting at 6 and spaced 12.5 apart, the waypoints keep nearly the circle's spacing, and the
    // first hardly moves. The bike's place on the route stays the same while the bend disappears.
    waypoints[i]->SetPosition({6 + 12.5f * static_cast<float>(i), 0, 0});
    waypoints[i]->SetRotation(Quaternion::Euler(0, 90, 0));
  }
  Seconds(0.05f);  // a physics step or two
  EXPECT_GT(r.ai->targetSpeed(), 195);

  // Now the other way: a speed kept from the straight would be far too high for the bend that is
  // back.
  for (size_t i = 0; i < waypoints.size(); ++i) waypoints[i]->SetPositionAndRotation(circle[i].first, circle[i].second);
  Seconds(0.05f);
  EXPECT_NEAR(r.ai->targetSpeed(), onTheCircle, 5);
}

}  // namespace
}  // namespace engine
