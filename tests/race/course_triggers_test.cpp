// The course checkpoints, the ring course and the rivals' engine tuning.
#include <gtest/gtest.h>

#include "platform/core/random.h"
#include "platform/prefs/player_prefs.h"
#include "platform/render/particle_system.h"
#include "race/finishbreak.h"
#include "race/on_finish_point.h"
#include "race/raceend.h"
#include "race/rings_collect.h"
#include "race/trigger_fixture.h"

namespace game {
namespace {

using engine::GameObject;
using testing::MakeChild;
using testing::TriggerTest;

// Calls the course triggers directly with a chosen collider, so each test decides who enters and
// when. Checkpoints and rings form chains: one that the player enters hides itself and opens its
// successor, and the last opens the finish line. The finish burst and the rivals' tuning need a
// frame after being added, because their setup happens at start. The last test joins tuning and
// route: a rival's engine runs, then stops once its route lap is done.
class CourseTriggers : public TriggerTest {
 protected:
  engine::Collider& PlayerBody(play& p) {
    auto* box = p.myBike->GetComponent<engine::BoxCollider>();
    // Reuses a box that is already there, so repeated calls within a test do not stack colliders
    // on the bike.
    return box ? *box : p.myBike->AddComponent<engine::BoxCollider>();
  }
  // Needs p.level to be a valid index into levels_hurdles and that entry to have a ForFinish
  // child.
  GameObject& ForFinish(play& p) { return p.levels_hurdles[static_cast<size_t>(p.level)]->transform().Find("ForFinish")->gameObject(); }
};

TEST_F(CourseTriggers, CheckpointOpensTheNextOneAndTheLastOpensTheFinishLine) {
  play& p = Racing(2);
  GameObject& p1 = ForFinish(p).transform().Find("P1")->gameObject();
  // Starts inactive, so finding it active later proves that the first checkpoint opened it.
  GameObject& p2 = MakeChild("P2", &ForFinish(p), false);
  auto& box2 = p2.AddComponent<engine::BoxCollider>();
  auto& first = p1.AddComponent<OnFinishPoint>();
  auto& second = p2.AddComponent<OnFinishPoint>();

  first.OnTriggerEnter(PlayerBody(p));
  EXPECT_EQ(GameManager::Instance().rings_collected, 1);
  EXPECT_EQ(first.i, 2);
  EXPECT_FALSE(p1.activeSelf());
  EXPECT_TRUE(p2.activeSelf());
  EXPECT_EQ(p2.layer, OnFinishPoint::kIgnoreRaycastLayer);
  // The test never made this box a trigger; opening the checkpoint did.
  EXPECT_TRUE(box2.isTrigger);
  EXPECT_FALSE(p.finishPoint->activeSelf());

  second.OnTriggerEnter(PlayerBody(p));
  // The value of i ends one above the checkpoint's own number: 2 for P1 and 3 for P2. With no P3
  // to open, the finish line opens instead.
  EXPECT_EQ(second.i, 3);
  EXPECT_FALSE(p2.activeSelf());
  EXPECT_TRUE(p.finishPoint->activeSelf());
}

TEST_F(CourseTriggers, CheckpointIgnoresRivals) {
  play& p = Racing(2);
  GameObject& p1 = ForFinish(p).transform().Find("P1")->gameObject();
  auto& checkpoint = p1.AddComponent<OnFinishPoint>();
  checkpoint.OnTriggerEnter(p.aiBikes[0]->AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(p1.activeSelf());
  EXPECT_EQ(GameManager::Instance().rings_collected, 0);
}

TEST_F(CourseTriggers, RingsOpenOneAnotherAndTheLastOpensTheFinishLine) {
  engine::PlayerPrefs::SetInt("levelConditions", 3);
  play& p = Racing(0);
  GameObject& course = MakeChild("Level3", nullptr);
  GameObject& ring1 = MakeChild("Ring (1)", &course);
  ring1.SetTag("point");
  GameObject& ring2 = MakeChild("Ring (2)", &course, false);
  ring2.SetTag("point");
  GameObject& last = MakeChild("Ring (3)", &course, false);
  last.SetTag("pointEnd");

  auto& first = ring1.AddComponent<rings_collect>();
  first.OnTriggerEnter(p.aiBikes[0]->AddComponent<engine::BoxCollider>());
  EXPECT_TRUE(ring1.activeSelf());

  first.OnTriggerEnter(PlayerBody(p));
  EXPECT_FALSE(ring1.activeSelf());
  EXPECT_TRUE(ring2.activeSelf());
  EXPECT_EQ(first.tmpx, &ring2);
  EXPECT_EQ(GameManager::Instance().rings_collected, 1);

  // Activated by hand, because nobody rides through the second ring here.
  last.SetActive(true);
  last.AddComponent<rings_collect>().OnTriggerEnter(PlayerBody(p));
  EXPECT_FALSE(last.activeSelf());
  EXPECT_TRUE(p.finishPoint->activeSelf());
}

TEST_F(CourseTriggers, FinishBurstFiresOnceForThePlayer) {
  play& p = Racing(0);
  GameObject& line = MakeChild("BurstLine", nullptr);
  line.transform().SetPosition({12, 30, -7});
  auto& sparks = MakeChild("Sparks", nullptr).AddComponent<engine::ParticleSystem>();
  sparks.Play();
  auto& burst = line.AddComponent<finishbreak>();
  burst.finis = &sparks;
  world.Frame();  // its start holds the effect back
  EXPECT_FALSE(sparks.isPlaying());
  EXPECT_FALSE(burst.offhai);

  burst.OnTriggerEnter(p.aiBikes[0]->AddComponent<engine::BoxCollider>());
  EXPECT_FALSE(sparks.isPlaying());

  burst.OnTriggerEnter(PlayerBody(p));
  EXPECT_TRUE(sparks.isPlaying());
  EXPECT_TRUE(burst.offhai);
  // The effect is moved to the line but four units lower: a height of 30 becomes 26, with x and z
  // unchanged.
  EXPECT_EQ(sparks.transform().localPosition(), engine::Vector3(12, 26, -7));

  // Stopped by hand so that a second burst would be noticed; with offhai already set, entering
  // again starts nothing.
  sparks.Stop();
  burst.OnTriggerEnter(PlayerBody(p));
  EXPECT_FALSE(sparks.isPlaying());
}

TEST_F(CourseTriggers, RivalEngineIsTunedAtRandomWithinItsRange) {
  // A fixed seed makes the draws repeatable from run to run.
  engine::Random::InitState(11);
  play& p = Racing(0);
  for (GameObject* rival : p.aiBikes) {
    auto& tuning = rival->AddComponent<raceend>();
    world.Frame();  // its start
    auto* vehicle = rival->GetComponent<engine::VehicleController>();
    EXPECT_GE(tuning.mult, 5);
    EXPECT_LE(tuning.mult, 24);
    // Must hold before going on, since the sum below treats any value other than 1 as a
    // subtraction.
    ASSERT_TRUE(tuning.meh == 1 || tuning.meh == 2);
    // Starts from the default torque, adds 200, then adds or subtracts mult: with mult 12, meh 1
    // gives the default plus 212 and meh 2 the default plus 188.
    const float expected = engine::VehicleController().motorTorque + 200.0f +
                           static_cast<float>(tuning.meh == 1 ? tuning.mult : -tuning.mult);
    EXPECT_EQ(vehicle->motorTorque, expected);
    EXPECT_EQ(vehicle->downForce, 200.0f);
  }
}

TEST_F(CourseTriggers, RivalStopsAfterOneLapOfItsRouteWithoutCrossingItsLine) {
  play& p = Racing(7);
  GameObject& rival = *p.aiBikes[2];
  rival.AddComponent<raceend>();
  world.Frame();
  auto* vehicle = rival.GetComponent<engine::VehicleController>();
  auto* ai = rival.GetComponent<engine::AIVehicleController>();
  ai->mayDrive = true;
  world.Frame();
  // The engine has to be seen running first, or finding it stopped later would prove nothing.
  EXPECT_TRUE(vehicle->engineRunning());

  RideMostOfALap(rival, world);
  ASSERT_EQ(ai->lap(), 1);
  world.Frame();
  EXPECT_FALSE(vehicle->engineRunning());
  EXPECT_FALSE(ai->mayDrive);
  // Still on lap 1 by its script, so the stop came from the route's lap count and not from a
  // finish-line crossing.
  EXPECT_EQ(testing::TriggerTest::Script(rival).currentLap, 1);
}

}  // namespace
}  // namespace game
