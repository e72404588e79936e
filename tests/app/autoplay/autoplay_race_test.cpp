// The autoplay session on the game's own build list: every level builds, holds the rivals
// through the countdown, releases them at 4.7 s, and by 20 s the autopilot's bike and all
// three rivals are riding the route; a race runs to its result and the panel leads on.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "autoplay_fixture.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/core/math.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/particle_system.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic.h"
#include "platform/vehicles/touch_button.h"
#include "platform/prefs/player_prefs.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/play.h"

namespace app {
namespace {

using engine::GameObject;
using game::play;
using testing::AutoplayRace;

class AutoplayLevel : public AutoplayRace, public ::testing::WithParamInterface<int> {};

TEST_P(AutoplayLevel, BuildsReleasesTheRivalsAtTheCountdownAndEveryoneRidesTheRoute) {
  const int level = GetParam();
  Open(level);
  if (HasFatalFailure()) return;
  play& race = *session->race();
  EXPECT_EQ(race.level, level);
  ASSERT_EQ(race.aiBikes.size(), 3u);
  ASSERT_EQ(race.bikes.size(), 4u);
  EXPECT_EQ(race.myBike, race.bikes[0]);
  const engine::Vector3 start = race.myBike->transform().position();
  std::vector<engine::Vector3> rivalStarts;
  for (GameObject* rival : race.aiBikes) rivalStarts.push_back(rival->transform().position());

  RunTo(4.68);
  EXPECT_EQ(session->phase(), RacePhase::Countdown);
  for (size_t i = 0; i < 3; ++i) {
    GameObject* rival = race.aiBikes[i];
    EXPECT_FLOAT_EQ(Drag(rival), 100.0f) << rival->name() << " is held through the countdown";
    EXPECT_TRUE(rival->GetComponent<engine::AIVehicleController>()->mayDrive);
    EXPECT_LT(engine::Vector3::Distance(rival->transform().position(), rivalStarts[i]), 1.0f);
  }
  EXPECT_FALSE(race.BikeControls->activeSelf());
  RunTo(4.72);
  EXPECT_EQ(session->phase(), RacePhase::Racing);
  EXPECT_TRUE(race.BikeControls->activeInHierarchy());
  for (GameObject* rival : race.aiBikes) EXPECT_FLOAT_EQ(Drag(rival), 0.05f) << rival->name() << " is released";

  RunTo(20);
  EXPECT_EQ(session->phase(), RacePhase::Racing);
  auto* bike = race.myBike->GetComponent<engine::BikeController>();
  // Moving, not at full pace: by now a rival may have kicked the rider off once.
  EXPECT_GT(bike->speed(), 10.0f);
  EXPECT_GT(engine::Vector3::Distance(race.myBike->transform().position(), start), 150.0f);
  ASSERT_NE(session->pilot(), nullptr);
  EXPECT_GT(session->pilot()->waypoint(), 5);
  EXPECT_LT(session->pilot()->waypoint(), 200);  // forward along the route, not round the back of it
  for (size_t i = 0; i < 3; ++i) {
    GameObject* rival = race.aiBikes[i];
    SCOPED_TRACE(rival->name());
    EXPECT_GT(rival->GetComponent<engine::VehicleController>()->speed(), 40.0f);
    EXPECT_GT(rival->GetComponent<engine::AIVehicleController>()->waypointsPassed(), 10);
    EXPECT_GT(engine::Vector3::Distance(rival->transform().position(), rivalStarts[i]), 100.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, AutoplayLevel, ::testing::Range(0, 15));

// The riders' components as the race scene carries them, followed while the autopilot rides.
TEST_F(AutoplayRace, TheDashboardExhaustHandlebarAndDragFollowThePlayersBike) {
  Open(5, /*bike=*/3);
  if (HasFatalFailure()) return;
  play& race = *session->race();
  ASSERT_EQ(race.myBike, race.bikes[2]);
  auto* bike = race.myBike->GetComponent<engine::BikeController>();
  GameObject* speed = runtime->world().FindPath("ControllerButtons/BikeUI/Speed", true);
  ASSERT_NE(speed, nullptr);
  auto* exhaust = race.myBike->transform().Find("Exhaust")->gameObject().GetComponent<engine::ParticleSystem>();
  GameObject* bars = runtime->world().FindPath("Bike3/Model/Handlebar", true);
  ASSERT_NE(bars, nullptr);
  bool sawTurn = false, sawDashboard = false;
  RunTo(6);
  while (session->raceTime() < 40) {
    session->Frame();
    const auto* left = runtime->world().FindPath("ControllerButtons/Left", true)->GetComponent<engine::TouchButton>();
    const auto* right = runtime->world().FindPath("ControllerButtons/Right", true)->GetComponent<engine::TouchButton>();
    const float yaw = engine::Mathf::DeltaAngle(0, bars->transform().localEulerAngles().y);
    EXPECT_NEAR(yaw, right->pressed() ? 25.0f : left->pressed() ? -25.0f : 0.0f, 1e-3f);
    sawTurn = sawTurn || right->pressed() || left->pressed();
    if (bike->speed() > 30) {
      sawDashboard = true;
      EXPECT_EQ(speed->GetComponent<engine::Text>()->text, std::to_string(static_cast<int>(bike->speed())));
    }
    EXPECT_FLOAT_EQ(race.myBike->GetComponent<engine::Rigidbody>()->drag, bike->grounded() ? 0.0f : 0.51f);
  }
  EXPECT_TRUE(sawTurn);
  EXPECT_TRUE(sawDashboard);
  EXPECT_TRUE(exhaust->isEmitting());
}

TEST_F(AutoplayRace, ARaceRunsToItsResultAndThePanelLeadsOn) {
  Open(0, /*bike=*/2);
  if (HasFatalFailure()) return;
  RaceReport report;
  std::string error;
  ASSERT_TRUE(session->RunRace(report, error)) << error;
  ASSERT_EQ(session->phase(), RacePhase::ResultShown) << session->warnings();
  EXPECT_EQ(report.level, 0);
  EXPECT_EQ(report.bike, 2);
  EXPECT_EQ(report.laps, 1);
  ASSERT_TRUE(report.place.has_value());
  EXPECT_GE(*report.place, 1);
  EXPECT_LE(*report.place, 4);
  EXPECT_GT(report.simSeconds, 30);
  const bool won = report.result == "win";
  ASSERT_TRUE(won || report.result == "loss") << report.result;
  EXPECT_EQ(won, *report.place <= 3);  // levels 0 to 2 are won in the top three
  EXPECT_EQ(report.coins, won ? 100 : 0);
  EXPECT_EQ(report.levelAt, won ? 1 : 0);
  EXPECT_EQ(report.coins, engine::PlayerPrefs::GetInt("Coins"));

  ASSERT_TRUE(session->Continue(error)) << error;
  WaitForRace();
  EXPECT_EQ(session->race()->level, won ? 1 : 0);
  EXPECT_EQ(session->phase(), RacePhase::Countdown);
}

TEST_F(AutoplayRace, ADeadlySurfaceLossHasNoPlaceAndRetryRacesTheLevelAgain) {
  Open(4);
  if (HasFatalFailure()) return;
  RunTo(8);
  // What touching a "gameover" surface does.
  game::GameManager::Instance().game_over = true;
  session->race()->GameOver();
  RaceReport report;
  std::string error;
  ASSERT_TRUE(session->RunRace(report, error)) << error;
  EXPECT_EQ(report.result, "loss");
  EXPECT_FALSE(report.place.has_value());
  EXPECT_NEAR(report.simSeconds, 8, 0.05);
  EXPECT_TRUE(session->race()->LevelFailPanel->activeInHierarchy());
  ASSERT_TRUE(session->Continue(error)) << error;
  WaitForRace();
  EXPECT_EQ(session->race()->level, 4);
  EXPECT_FALSE(game::GameManager::Instance().game_over);
}

TEST_F(AutoplayRace, AnUndecidedRaceStopsAtTheTimeLimit) {
  OpenRuntime();
  ASSERT_TRUE(runtime);
  std::string error;
  AutoplaySettings s;
  s.level = 9;
  s.maxSeconds = 12;
  session = std::make_unique<AutoplaySession>(runtime->world(), s);
  ASSERT_TRUE(session->ReachMainMenu(error) && session->LoadRace(error)) << error;
  RaceReport report;
  ASSERT_TRUE(session->RunRace(report, error)) << error;
  EXPECT_EQ(report.result, "none");
  EXPECT_FALSE(report.place.has_value());
  EXPECT_NEAR(report.simSeconds, 12, 0.05);
  EXPECT_EQ(report.laps, 2);
  EXPECT_FALSE(session->Continue(error));
  EXPECT_NE(error.find("no result panel"), std::string::npos) << error;
}

// Layout passes are left out while a canvas's tree stands still, or cut down to its moved
// branches, and hit tests keep their element lists while the trees' make-up stands still.
// Over a whole race, its result panel and the next race's start, each pass left out is run
// anyway here and each kept list made afresh: none may differ, or a change went unnoticed and
// the interface would lag behind it.
TEST_F(AutoplayRace, LayoutPassesLeftOutOverARaceAndItsPanelsWouldHaveChangedNothing) {
  OpenRuntime();
  ASSERT_TRUE(runtime);
  std::string error;
  engine::EventSystem& events = engine::EventSystem::Instance();
  events.checkSkippedLayouts = true;
  AutoplaySettings s;
  s.level = 0;
  session = std::make_unique<AutoplaySession>(runtime->world(), s);
  ASSERT_TRUE(session->ReachMainMenu(error) && session->LoadRace(error)) << error;
  RaceReport report;
  ASSERT_TRUE(session->RunRace(report, error)) << error;
  ASSERT_TRUE(session->Continue(error)) << error;
  WaitForRace();
  RunTo(6);
  EXPECT_EQ(&engine::EventSystem::Instance(), &events);
  EXPECT_EQ(events.missedLayoutChanges(), 0);
  EXPECT_EQ(events.missedHitListChanges(), 0);
  // The speedometer's needle and shift bar move every frame: those passes go down their branch.
  EXPECT_GT(events.branchLayouts(), static_cast<int64_t>(report.simSeconds * 30));
  // Most passes over a race find the interface as they left it.
  EXPECT_GT(events.skippedLayouts(), static_cast<int64_t>(report.simSeconds * 60));
}

}  // namespace
}  // namespace app
