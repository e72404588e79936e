// A bike of two colliders (its body's box and the rider's kick receiver, a trigger of its
// own) ridden through the physics over a road volume, a position checkpoint and the finish
// line: the race components hear each trigger as if the bike were one collider.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "race/handle_position.h"
#include "race/set_rotation.h"
#include "race/trigger_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Quaternion;
using engine::Vector3;
using testing::MakeChild;

class CompoundBike : public testing::TriggerTest {
 protected:
  static engine::BoxCollider& Volume(GameObject& o, const Vector3& at, const Vector3& size) {
    o.transform().SetPosition(at);
    auto& box = o.GetComponent<engine::BoxCollider>() ? *o.GetComponent<engine::BoxCollider>()
                                                      : o.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = true;
    return box;
  }
};

TEST_F(CompoundBike, EachTriggerCountsOnceAStepALapAndAPlace) {
  play& p = Racing(7);  // two laps: the first crossing counts a lap
  UseFrameSeconds(0.02);  // one physics step a frame
  GameObject& bike = *p.myBike;
  auto& levelling = bike.AddComponent<SetRotation>();
  auto& hull = bike.AddComponent<engine::BoxCollider>();
  hull.size = {0.8f, 1.2f, 2.0f};
  GameObject& receiver = MakeChild("KickReciever", &bike);
  receiver.SetTag("KickReciever");
  auto& receiverBox = receiver.AddComponent<engine::BoxCollider>();
  receiverBox.size = {1.6f, 1.0f, 1.0f};
  receiverBox.isTrigger = true;
  auto* body = bike.GetComponent<engine::Rigidbody>();
  body->isKinematic = true;

  const float x = 300;
  GameObject& road = MakeChild("Road", nullptr);
  road.SetTag("roads");
  Volume(road, {x, 0, 50}, {12, 6, 100});
  GameObject& checkpoint = MakeChild("C1", &MakeChild("PositionCheckpoints", nullptr));
  Volume(checkpoint, {x, 0, 30}, {12, 6, 1});
  auto& position = checkpoint.AddComponent<handlePosition>();
  p.finishPoint->SetActive(true);
  Volume(*p.finishPoint, {x, 0, 60}, {12, 6, 1});
  p.finishPoint->transform().SetRotation(Quaternion::identity());

  bike.transform().SetPositionAndRotation({x, 0, 2}, Quaternion::Euler(0, 0, 15));
  std::vector<int> counts;
  int levelled = 0;
  for (int step = 0; step < 150; ++step) {
    bike.transform().SetPosition({x, 0, 2 + 0.5f * static_cast<float>(step)});
    world.Frame();
    counts.push_back(levelling.count);
    if (levelling.count == 0 && std::abs(bike.transform().eulerAngles().z) < 1e-3f) {
      ++levelled;
      bike.transform().SetRotation(Quaternion::Euler(0, 0, 15));  // tilt again for the next one
    }
  }
  // One stay a step on the road: the count climbs by one a step and levels on the tenth.
  const size_t firstOnRoad = static_cast<size_t>(std::find(counts.begin(), counts.end(), 1) - counts.begin());
  for (size_t i = firstOnRoad + 1; i < counts.size(); ++i) {
    const int expected = counts[i - 1] == 9 ? 0 : counts[i - 1] + 1;
    EXPECT_EQ(counts[i], expected) << "step " << i;
  }
  EXPECT_GE(levelled, 13);  // about 148 steps on the road
  EXPECT_LE(levelled, 15);

  EXPECT_EQ(position.counter, 1);
  EXPECT_EQ(position.vehiclesNames, (std::vector<std::string>{"Bike1"}));
  EXPECT_EQ(p.posText->text, "1");
  EXPECT_EQ(p.myLap, 2);
  EXPECT_EQ(Obj("CurrLap").GetComponent<engine::Text>()->text, "2");
}

}  // namespace
}  // namespace game
