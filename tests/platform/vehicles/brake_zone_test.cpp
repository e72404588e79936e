#include "platform/vehicles/brake_zone.h"

#include <algorithm>
#include <cmath>
#include <vector>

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

// The registry keeps its zones in cells on the ground. Whatever moves, its answer must stay
// what asking every counting zone gives: a zone on a cell's edge, one moved, added or taken
// out of its container, and the container itself moved.
TEST_F(Fixture, TheRegistryAnswersAsEveryZoneWouldAsZonesAndContainersMove) {
  GameObject *b1 = nullptr, *loose = nullptr;
  std::vector<GameObject*> zones;
  Build([&] {
    b1 = &GameObject::Create("B1");
    b1->AddComponent<BrakeZoneContainer>();
    zones.push_back(&Zone(*b1, {0, 0, 0}, 0, 120));
    zones.push_back(&Zone(*b1, {31.9f, 0, 64.1f}, 45, 90, {8, 4, 30}));  // across cell edges
    zones.push_back(&Zone(*b1, {-200, 3, -40}, 170, 60, {20, 6, 90}));
    loose = &GameObject::Create("Loose");  // not under a container: never counts
    zones.push_back(&Zone(*loose, {0, 0, 5}, 0, 10));
  });
  auto& registry = BrakeZoneRegistry::Instance();
  auto expected = [&](const Vector3& p) {
    float limit = kNoSpeedLimit;
    for (GameObject* z : zones) {
      auto* zone = z->GetComponent<BrakeZone>();
      const Transform* parent = z->transform().parent();
      if (zone && zone->isActiveAndEnabled() && parent == &b1->transform() && b1->activeInHierarchy() && zone->Contains(p))
        limit = std::min(limit, zone->targetSpeed);
    }
    return limit;
  };
  auto sweep = [&](const char* after) {
    int inside = 0;
    for (float x = -260; x <= 80; x += 3.7f)
      for (float z = -100; z <= 110; z += 2.9f) {
        const Vector3 p{x, 1.5f, z};
        const float want = expected(p);
        inside += want < kNoSpeedLimit;
        ASSERT_EQ(registry.SpeedLimitAt(p), want) << after << " at " << x << ", " << z;
      }
    EXPECT_GT(inside, 50) << after;
  };
  sweep("the first questions");
  zones[1]->transform().SetPosition({70, 0, 20});
  sweep("a zone moved");
  zones.push_back(&Zone(*b1, {60, 0, -60}, 10, 40));
  sweep("a zone added");
  zones[2]->transform().SetParent(&loose->transform(), true);
  sweep("a zone taken out of its container");
  b1->transform().SetPosition({-25, 0, 12});
  sweep("the container moved");
  zones[0]->GetComponent<BrakeZone>()->SetEnabled(false);
  sweep("a zone switched off");
}

}  // namespace
}  // namespace engine
