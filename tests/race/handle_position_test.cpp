// Live positions from the position checkpoints, and clearing them all.
#include <gtest/gtest.h>

#include "platform/vehicles/bike_camera.h"
#include "race/handle_position.h"
#include "race/trigger_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using testing::MakeChild;

class Positions : public testing::TriggerTest {
 protected:
  play& Race(int level) {
    play& p = Racing(level);
    GameObject& parent = MakeChild("PositionCheckpoints", nullptr);
    reset = &parent.AddComponent<ResetPositionSystem>();
    first = &MakeChild("C1", &parent).AddComponent<handlePosition>();
    second = &MakeChild("C2", &parent).AddComponent<handlePosition>();
    return p;
  }
  // A collider of the bike (one of its parts), tagged as the bike is.
  static engine::Collider& Part(GameObject& bike) {
    GameObject& part = bike.transform().Find("Icon")->gameObject();
    part.SetTag(bike.tag());
    auto* box = part.GetComponent<engine::BoxCollider>();
    return box ? *box : part.AddComponent<engine::BoxCollider>();
  }
  static void Pass(handlePosition& checkpoint, GameObject& bike) {
    checkpoint.OnTriggerEnter(Part(bike));
    checkpoint.OnTriggerExit(Part(bike));
  }
  ResetPositionSystem* reset = nullptr;
  handlePosition* first = nullptr;
  handlePosition* second = nullptr;
};

TEST_F(Positions, EachBikeCountsOnceAndThePlayerSeesItsPlace) {
  play& p = Race(0);
  GameObject& a = *p.aiBikes[0];
  GameObject& b = *p.aiBikes[1];
  Pass(*first, a);
  Pass(*first, b);
  Pass(*first, a);  // back over the checkpoint after another bike passed
  EXPECT_EQ(first->counter, 2);
  EXPECT_EQ(first->vehiclesNames, (std::vector<std::string>{"Rival1", "Rival2"}));

  Pass(*first, *p.myBike);
  EXPECT_EQ(first->counter, 3);
  EXPECT_EQ(p.posText->text, "3");

  // The label keeps its value until the player reaches the next checkpoint.
  Pass(*second, *p.myBike);
  EXPECT_EQ(p.posText->text, "1");
}

TEST_F(Positions, CountsAtMostFourBikes) {
  play& p = Race(0);
  for (GameObject* rival : p.aiBikes) Pass(*first, *rival);
  Pass(*first, *p.myBike);
  Pass(*first, *p.bikes[1]);  // a fifth bike, as a fourth rival would be
  EXPECT_EQ(first->counter, 4);
  EXPECT_EQ(p.posText->text, "4");
}

TEST_F(Positions, OnlyBikesCount) {
  play& p = Race(0);
  p.finishOppo->SetTag("Oppo");
  first->OnTriggerEnter(*p.finishOppo->GetComponent<engine::BoxCollider>());
  EXPECT_EQ(first->counter, 0);
}

TEST_F(Positions, WrongWayArrivalAtAnEmptyCheckpointSuspendsItUntilThePlayerLeavesRightWay) {
  play& p = Race(0);
  GameManager& state = GameManager::Instance();
  state.wrongWay = true;
  first->OnTriggerEnter(Part(*p.aiBikes[0]));
  EXPECT_TRUE(first->doNothing);
  EXPECT_EQ(first->counter, 0);

  state.wrongWay = false;
  first->OnTriggerEnter(Part(*p.myBike));
  EXPECT_EQ(first->counter, 0);
  first->OnTriggerExit(Part(*p.aiBikes[0]));  // a rival leaving changes nothing
  EXPECT_TRUE(first->doNothing);
  first->OnTriggerExit(Part(*p.myBike));
  EXPECT_FALSE(first->doNothing);

  Pass(*first, *p.myBike);
  EXPECT_EQ(first->counter, 1);
  // With bikes counted, wrong way no longer suspends it.
  state.wrongWay = true;
  Pass(*first, *p.aiBikes[1]);
  EXPECT_EQ(first->counter, 2);
}

TEST_F(Positions, RaceCameraLookingBackSuspendsAnEmptyCheckpointToo) {
  play& p = Race(0);
  auto& camera = MakeChild("RaceCamera", nullptr).AddComponent<engine::BikeCamera>();
  p.m_camera = &camera.gameObject();
  camera.reverseView = true;
  first->OnTriggerEnter(Part(*p.aiBikes[0]));
  EXPECT_TRUE(first->doNothing);
  camera.reverseView = false;
  second->OnTriggerEnter(Part(*p.aiBikes[0]));
  EXPECT_FALSE(second->doNothing);
  EXPECT_EQ(second->counter, 1);
}

TEST_F(Positions, ClearsOnceForTheSecondLapAndNeverRecountsOnTheThird) {
  play& p = Race(14);
  ASSERT_EQ(p.totalLaps, 3);
  GameObject& a = *p.aiBikes[0];
  GameObject& b = *p.aiBikes[1];
  Pass(*first, a);
  Pass(*first, *p.myBike);
  EXPECT_EQ(p.posText->text, "2");

  // Lap 2: the first bike back clears the count and starts it again.
  Script(a).currentLap = 2;
  Pass(*first, a);
  EXPECT_TRUE(first->reset);
  EXPECT_EQ(first->vehiclesNames, std::vector<std::string>{"Rival1"});
  Script(b).currentLap = 2;
  Pass(*first, b);
  p.myLap = 2;
  Pass(*first, *p.myBike);
  EXPECT_EQ(first->counter, 3);
  EXPECT_EQ(p.posText->text, "3");

  // Lap 3: the names of lap 2 are still there, so nothing counts and the label stays.
  Script(a).currentLap = 3;
  Pass(*first, a);
  p.myLap = 3;
  Pass(*first, *p.myBike);
  EXPECT_EQ(first->counter, 3);
  EXPECT_EQ(p.posText->text, "3");
}

TEST_F(Positions, PlayerOnLapTwoClearsTheCheckpointToo) {
  play& p = Race(7);
  Pass(*first, *p.aiBikes[0]);
  p.myLap = 2;
  Pass(*first, *p.myBike);
  EXPECT_TRUE(first->reset);
  EXPECT_EQ(p.posText->text, "1");
}

TEST_F(Positions, ResetClearsEveryCheckpoint) {
  play& p = Race(0);
  Pass(*first, *p.aiBikes[0]);
  Pass(*second, *p.aiBikes[0]);
  Pass(*second, *p.myBike);
  MakeChild("Marker", &reset->gameObject());
  reset->Reset();
  for (handlePosition* c : {first, second}) {
    EXPECT_EQ(c->counter, 0);
    EXPECT_TRUE(c->vehiclesNames.empty());
  }
  EXPECT_TRUE(Logged("Marker is no position checkpoint"));

  first->showCarsName();
  Pass(*first, *p.myBike);
  first->showCarsName();
  EXPECT_TRUE(Logged("namesBike1"));
}

}  // namespace
}  // namespace game
