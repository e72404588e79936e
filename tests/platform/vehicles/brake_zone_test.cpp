#include "platform/vehicles/brake_zone.h"

#include <cmath>

#include "vehicle_fixture.h"

namespace engine {
namespace {

using Fixture = testing::VehicleTest;

GameObject& Zone(GameObject& container, const Vector3& at, float yaw, float speed, const Vector3& size = {10, 6, 40}) {
  GameObject& z = GameObject::Create("Zone", &container.transform());
  z.transform().SetPosition(at);
  z.transform().SetRotation(Quaternion::Euler(0, yaw, 0));
  auto& zone = z.AddComponent<BrakeZone>();
  zone.targetSpeed = speed;
  zone.size = size;
  return z;
}

TEST_F(Fixture, AZoneIsTheTurnedBoxStandingOnItsPosition) {
  BrakeZone* zone = nullptr;
  Build([&] {
    GameObject& c = GameObject::Create("B1");
    c.AddComponent<BrakeZoneContainer>();
    zone = Zone(c, {100, 20, 0}, 90, 80).GetComponent<BrakeZone>();  // 40 m long along +x, 10 m across
  });
  EXPECT_TRUE(zone->Contains({100, 20.5f, 0}));
  EXPECT_TRUE(zone->Contains({119, 25, 4.9f}));
  EXPECT_FALSE(zone->Contains({121, 25, 0}));    // past its end
  EXPECT_FALSE(zone->Contains({100, 25, 5.5f}));  // beside it
  EXPECT_FALSE(zone->Contains({100, 19.5f, 0}));  // under it
  EXPECT_FALSE(zone->Contains({100, 26.5f, 0}));  // over it
}

// The corners of the top face are the points farthest from the zone's position: a far-away
// test that cuts corners would lose them first.
TEST_F(Fixture, AZoneHoldsItsFarthestCornersAndNothingJustBeyondThem) {
  BrakeZone* zone = nullptr;
  const Vector3 at{-30, 4, 250};
  Build([&] {
    GameObject& c = GameObject::Create("B1");
    c.AddComponent<BrakeZoneContainer>();
    zone = Zone(c, at, 37, 80, {12, 5, 60}).GetComponent<BrakeZone>();
  });
  const Quaternion turn = Quaternion::Euler(0, 37, 0);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      const Vector3 corner{sx * 6, 5, sz * 30};
      const Vector3 inside = corner - Vector3{sx * 0.01f, 0.01f, sz * 0.01f};
      const Vector3 outside = corner + Vector3{sx * 0.05f, 0.05f, sz * 0.05f};
      EXPECT_TRUE(zone->Contains(at + turn * inside)) << sx << "," << sz;
      EXPECT_FALSE(zone->Contains(at + turn * outside)) << sx << "," << sz;
    }
  EXPECT_FALSE(zone->Contains({std::nanf(""), 5, 250}));
}

TEST_F(Fixture, RivalsKeepToTheSlowestZoneOfTheActiveContainers) {
  GameObject *b1 = nullptr, *b2 = nullptr, *slowZone = nullptr;
  Build([&] {
    b1 = &GameObject::Create("B1");
    b1->AddComponent<BrakeZoneContainer>();
    Zone(*b1, {0, 0, 0}, 0, 120);
    slowZone = &Zone(*b1, {0, 0, 10}, 0, 70);
    b2 = &GameObject::Create("B2");
    b2->AddComponent<BrakeZoneContainer>();
    Zone(*b2, {0, 0, 0}, 0, 50);
    b2->SetActive(false);
  });
  auto& registry = BrakeZoneRegistry::Instance();
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, -15}), 120);
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, 12}), 70);  // inside both of B1's
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, 500}), kNoSpeedLimit);
  b2->SetActive(true);
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, 12}), 50);
  b2->SetActive(false);
  slowZone->SetActive(false);
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, 12}), 120);
  b1->SetActive(false);
  EXPECT_EQ(registry.SpeedLimitAt({0, 1, 12}), kNoSpeedLimit);
}

}  // namespace
}  // namespace engine
