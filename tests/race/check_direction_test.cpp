// The wrong-way warning and keeping the player's bike level on the road.
#include <gtest/gtest.h>

#include "race/check_direction.h"
#include "race/set_rotation.h"
#include "race/trigger_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing::MakeChild;

// Checks the angle helpers alone first, rounding and then measuring, and afterwards the behaviour
// built on them. The WrongWay fixture holds a kinematic bike: a waypoint trigger gives it a
// reference, and the following frames compare its heading with that. The levelling test calls
// OnTriggerStay by hand, so the step count depends on the test and not on how often physics
// reports a contact.
TEST(WrongWayAngle, RoundsHalvesToEven) {
  struct Case {
    float degrees;
    int whole;
  };
  // A tie goes to the even neighbour: 90.5 gives 90 and 91.5 gives 92. The halves are exact in
  // binary, so they are true ties, while 90.49 and 90.51 round to the nearer number as usual.
  for (const Case& c : {Case{90.5f, 90}, Case{91.5f, 92}, Case{89.5f, 90}, Case{90.49f, 90}, Case{90.51f, 91},
                        Case{0.5f, 0}, Case{179.5f, 180}})
    EXPECT_EQ(checkDirection::WholeDegrees(c.degrees), c.whole) << c.degrees;
}

TEST(WrongWayAngle, IsTheUnsignedAngleBetweenHeadings) {
  EXPECT_FLOAT_EQ(checkDirection::AngleBetween({0, 0, 1}, {1, 0, 0}), 90.0f);
  // Only direction counts, not length: opposite vectors of lengths 1 and 3 are still 180 degrees
  // apart.
  EXPECT_NEAR(checkDirection::AngleBetween({0, 0, 1}, {0, 0, -3}), 180.0f, 1e-3f);
  EXPECT_FLOAT_EQ(checkDirection::AngleBetween({0, 0, 2}, {0, 0, 5}), 0.0f);
  // A zero vector has no direction, and the result for it is 0 rather than NaN.
  EXPECT_EQ(checkDirection::AngleBetween({0, 0, 0}, {1, 0, 0}), 0.0f);
}

class WrongWay : public testing::TriggerTest {
 protected:
  play& Race() {
    play& p = Racing(0);
    auto* body = p.myBike->GetComponent<engine::Rigidbody>();
    // Kinematic, so that forces do not turn the bike away from the yaw a test sets.
    body->isKinematic = true;
    waypoint = &MakeChild("Waypoint", nullptr);
    waypoint->SetTag("AIPoint");
    waypoint->AddComponent<engine::BoxCollider>().isTrigger = true;
    direction = p.myBike->GetComponent<checkDirection>();
    return p;
  }
  void Heading(play& p, float yaw) {
    p.myBike->GetComponent<engine::Rigidbody>()->SetRotation(Quaternion::Euler(0, yaw, 0));
  }
  bool TextShown() { return direction->wrongWayText->activeSelf(); }
  GameObject* waypoint = nullptr;
  checkDirection* direction = nullptr;
};

TEST_F(WrongWay, NoWarningBeforeTheFirstWaypoint) {
  play& p = Race();
  Heading(p, 180);
  // Even facing fully backwards stays silent, since no waypoint has been stored to measure
  // against.
  world.RunFrames(3);
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(GameManager::Instance().wrongWay);
  direction->OnTriggerEnter(*p.finishOppo->GetComponent<engine::BoxCollider>());  // not a waypoint
  world.RunFrames(2);
  EXPECT_FALSE(TextShown());
}

TEST_F(WrongWay, WarnsAboveNinetyDegreesWithItsSound) {
  play& p = Race();
  direction->OnTriggerEnter(*waypoint->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(direction->lastCheckPoint, waypoint);

  Heading(p, 90.5f);  // exactly 90.5 apart in 32-bit arithmetic: the even neighbour, 90
  world.Frame();
  EXPECT_EQ(direction->angle, 90);
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(GameManager::Instance().wrongWay);

  // The warning needs a whole-degree angle above 90, so 90.5, rounded down to 90, stays quiet and
  // 91 is the first value that warns.
  Heading(p, 91.0f);
  world.Frame();
  EXPECT_EQ(direction->angle, 91);
  EXPECT_TRUE(TextShown());
  EXPECT_TRUE(GameManager::Instance().wrongWay);
  EXPECT_FALSE(p.WrongSound->isPlaying());  // the sound follows one frame later
  world.Frame();
  EXPECT_TRUE(p.WrongSound->isPlaying());
  const float into = p.WrongSound->time();
  world.RunFrames(5);
  EXPECT_GT(p.WrongSound->time(), into);  // not restarted while it plays

  // Turning back ends the warning and its sound.
  Heading(p, 10.0f);
  world.RunFrames(2);
  EXPECT_FALSE(TextShown());
  EXPECT_FALSE(GameManager::Instance().wrongWay);
  EXPECT_FALSE(p.WrongSound->isPlaying());
}

TEST_F(WrongWay, WithSoundsOffTheTextShowsSilently) {
  engine::PlayerPrefs::SetInt("Sounds", 0);
  play& p = Race();
  direction->OnTriggerEnter(*waypoint->GetComponent<engine::BoxCollider>());
  Heading(p, 150.0f);
  world.RunFrames(3);
  EXPECT_TRUE(TextShown());
  EXPECT_FALSE(p.WrongSound->isPlaying());
}

using Levelling = testing::TriggerTest;

TEST_F(Levelling, OnRoadsEveryTenthStepKeepsTheHeading) {
  play& p = Racing(0);
  auto& levelling = p.myBike->AddComponent<SetRotation>();
  GameObject& road = MakeChild("Road", nullptr);
  road.SetTag("roads");
  auto& volume = road.AddComponent<engine::BoxCollider>();
  GameObject& grass = MakeChild("Grass", nullptr);
  auto& elsewhere = grass.AddComponent<engine::BoxCollider>();

  engine::Transform& bike = p.myBike->transform();
  const Quaternion tilted = Quaternion::Euler(20, 37, 15);
  bike.SetRotation(tilted);
  for (int step = 1; step <= 9; ++step) levelling.OnTriggerStay(volume);
  levelling.OnTriggerStay(elsewhere);  // off the road nothing counts
  // Nine stays on the road give nine; the untagged collider neither adds to the count nor resets
  // it.
  EXPECT_EQ(levelling.count, 9);
  EXPECT_EQ(bike.rotation(), tilted.normalized());

  levelling.OnTriggerStay(volume);
  EXPECT_EQ(levelling.count, 0);
  const Vector3 e = bike.eulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  // Compared with the yaw read back from the tilted rotation, so both sides go through the same
  // conversion to Euler angles.
  EXPECT_NEAR(e.y, tilted.eulerAngles().y, 1e-3f);

  // A second round shows that counting restarts from zero: the new roll of 30 survives nine stays
  // and goes on the tenth.
  bike.SetRotation(Quaternion::Euler(0, 37, 30));
  for (int step = 1; step <= 9; ++step) levelling.OnTriggerStay(volume);
  EXPECT_NEAR(bike.eulerAngles().z, 30.0f, 1e-3f);
  levelling.OnTriggerStay(volume);  // the 20th
  EXPECT_NEAR(bike.eulerAngles().z, 0.0f, 1e-3f);
}

}  // namespace
}  // namespace game
