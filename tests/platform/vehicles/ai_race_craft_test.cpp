// The rivals' racecraft on a long straight: a faster rival passes a slower one on the side
// with room without touching it, and a rival held on the grid is not taken for stuck.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

// Waypoints every 20 m up the z axis: a straight 3 km long.
GameObject& Straight() {
  GameObject& c = GameObject::Create("route");
  c.AddComponent<WaypointContainer>();
  for (int i = 0; i < 150; ++i) {
    GameObject& w = GameObject::Create("Waypoint", &c.transform());
    w.transform().SetPosition({0, 0, 20.0f * i});
  }
  return c;
}

AIVehicleController& Rival(GameObject& route, const char* name, float z, float topSpeed) {
  GameObject& bike = testing::BikeBody(name, {0, 0, z});
  bike.AddComponent<VehicleController>();
  auto& ai = bike.AddComponent<AIVehicleController>();
  ai.route = &route;
  ai.topSpeed = topSpeed;
  ai.laneOffset = 0;
  ai.mayDrive = true;
  return ai;
}

TEST_F(Fixture, AFasterRivalPassesASlowerOneOnTheStraightWithoutTouchingIt) {
  AIVehicleController *slow = nullptr, *fast = nullptr;
  Build([&] {
    testing::Ground(8000);
    GameObject& route = Straight();
    slow = &Rival(route, "Slow", 40, 60);
    fast = &Rival(route, "Fast", 5, 120);
    for (AIVehicleController* ai : {slow, fast}) ai->traffic = {&slow->gameObject(), &fast->gameObject()};
  });
  float nearest = 1e9f, widest = 0;
  bool passed = false;
  for (int frame = 0; frame < 60 * 40 && !passed; ++frame) {
    Frames(1);
    const Vector3 a = slow->transform().position(), b = fast->transform().position();
    nearest = std::min(nearest, Vector3::Distance(a, b));
    if (std::fabs(b.z - a.z) < 3) widest = std::max(widest, std::fabs(b.x - a.x));
    passed = b.z > a.z + 15;
  }
  EXPECT_TRUE(passed) << "the faster rival got by: slow at " << slow->transform().position().z << ", fast at " << fast->transform().position().z << " " << fast->transform().position().x;
  EXPECT_GT(nearest, 1.5f) << "without rubbing against it";
  EXPECT_GT(widest, 2.0f) << "alongside, a gap's width apart";
  EXPECT_EQ(fast->resets(), 0);
}

TEST_F(Fixture, HeldOnTheGridARivalIsNotTakenForStuck) {
  AIVehicleController* ai = nullptr;
  Build([&] {
    testing::Ground();
    ai = &Rival(Straight(), "Held", 30, 100);
  });
  auto* body = ai->gameObject().GetComponent<Rigidbody>();
  body->drag = 100;  // as the race holds its bikes through the countdown
  const Vector3 at = ai->transform().position();
  Seconds(ai->stuckSeconds + 3);
  EXPECT_EQ(ai->resets(), 0);
  EXPECT_LT(Vector3::Distance(at, ai->transform().position()), 1.0f);
  body->drag = 0.05f;
  Seconds(5);
  EXPECT_GT(ai->transform().position().z, at.z + 30) << "released, it rides off";
  EXPECT_EQ(ai->resets(), 0);
}

}  // namespace
}  // namespace engine
