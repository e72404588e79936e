// The race scene as the game loads it: every reference of the race controller set, the
// objects found by name present, the buttons bound, and a race that really starts.
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "core/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/core/class_info.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/render/renderer.h"
#include "platform/ui/event_system.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_camera.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/bike_engine_sound.h"
#include "race/countdown_beeps.h"
#include "race/play.h"
#include "scenes/race_riders_fixture.h"
#include "scenes/race_scene.h"

namespace game {
namespace {

using engine::GameObject;

// The race scene as the game loads it (the riders' fixture: fresh settings and game state).
class RaceScene : public testing::RaceRidersTest {};

TEST_F(RaceScene, EveryReferenceOfTheControllerIsSet) {
  play& p = Race(0);
  for (const engine::FieldInfo* f : play::StaticClass().AllFields())
    EXPECT_EQ(f->get(p).find("null"), std::string::npos) << f->name << " = " << f->get(p);
  EXPECT_EQ(p.bikes.size(), 4u);
  EXPECT_EQ(p.bikerPalvis.size(), 4u);
  EXPECT_EQ(p.aiBikes.size(), 3u);
  EXPECT_GE(p.PlayerPos.size(), 6u);
  EXPECT_GE(p.AIPOS.size(), 18u);
  EXPECT_EQ(p.levels_hurdles.size(), 15u);
  EXPECT_EQ(p.StartLevel.size(), 3u);
  for (const auto& e : engine::LogSink::Instance().entries())
    EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

TEST_F(RaceScene, ObjectsTheRaceLooksForByNameAreThere) {
  play& p = Race(0);
  EXPECT_EQ(&p.gameObject(), &Obj("timer"));
  EXPECT_EQ(Obj("321").transform().childCount(), 4);
  EXPECT_EQ(Obj("Positions").transform().childCount(), 4);
  for (const char* name : {"TPos", "CurrLap", "RateUsScreen", "level_task_screen", "StartCam", "Main Camera"})
    Obj(name);
  for (const char* sound : {"WinSound", "LoseSound"}) EXPECT_NE(Obj(sound).GetComponent<engine::AudioSource>(), nullptr);
  for (const char* control : {"Gas", "Brake", "Left", "Right"}) Obj(std::string("ControllerButtons/") + control);
  EXPECT_EQ(p.BikeControls, &Obj("ControllerButtons"));

  for (GameObject* bike : p.bikes) {
    for (const char* child : {"RotateCam", "Particles", "Main/Player", "Icon"})
      EXPECT_NE(bike->transform().Find(child), nullptr) << bike->name() << "/" << child;
    EXPECT_NE(bike->transform().Find("Main/Player")->gameObject().GetComponent<engine::Animator>(), nullptr);
    EXPECT_NE(bike->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_EQ(bike->tag(), "Player");
  }
  for (GameObject* rival : p.aiBikes) {
    EXPECT_NE(rival->GetComponent<engine::AIVehicleController>(), nullptr);
    EXPECT_NE(rival->GetComponent<engine::VehicleController>(), nullptr);
    EXPECT_NE(rival->GetComponent<engine::Rigidbody>(), nullptr);
    EXPECT_NE(rival->transform().Find("Icon"), nullptr);
    EXPECT_EQ(rival->tag(), "enemy");
  }
  auto* follow = p.m_camera->GetComponent<engine::BikeCamera>();
  ASSERT_NE(follow, nullptr);
  EXPECT_EQ(follow->target, p.myBike);
  EXPECT_EQ(follow->pauseButton, p.PAUSEBUTTON);
  EXPECT_NE(p.myBike->transform().Find("Main/Player")->gameObject().GetComponent<engine::RiderAnimation>(), nullptr);
  EXPECT_EQ(p.finishPoint->tag(), "Finish");
  EXPECT_EQ(p.finishOppo->tag(), "Oppo");
  // Level 0 hides the gate: its two models' renderers are off.
  for (int i = 0; i < 2; ++i) {
    auto* model = p.finishPoint->transform().GetChild(i)->gameObject().GetComponent<engine::Renderer>();
    ASSERT_NE(model, nullptr) << i;
    EXPECT_FALSE(model->enabled()) << i;
  }
  for (const char* child : {"Box001", "Box002", "polySurface2"})
    EXPECT_NE(p.finishPoint->transform().Find(child), nullptr) << child;
  for (GameObject* level : p.levels_hurdles)
    for (const char* child : {"ForFinish/P1", "Camera", "Hurdles"})
      EXPECT_NE(level->transform().Find(child), nullptr) << level->name() << "/" << child;
}

TEST_F(RaceScene, EveryLevelBuildsOnItsTrackWithRoutesToFollow) {
  for (int level = 0; level < 15; ++level) {
    engine::LogSink::Instance().Clear();
    play& p = Race(level, level % 4 + 1);
    EXPECT_EQ(p.level, level);
    EXPECT_EQ(p.myBike, p.bikes[static_cast<size_t>(level % 4)]);
    ASSERT_NE(p.LevelTrack(), nullptr);
    EXPECT_TRUE(p.LevelTrack()->activeSelf()) << level;
    for (GameObject* rival : p.aiBikes) {
      auto* ai = rival->GetComponent<engine::AIVehicleController>();
      ASSERT_NE(ai->route, nullptr) << level;
      EXPECT_TRUE(ai->route->activeInHierarchy()) << level;
      EXPECT_GT(ai->route->transform().childCount(), 100) << level;  // a rival counts only past 100
    }
    EXPECT_TRUE(p.levels_hurdles[static_cast<size_t>(level)]->activeSelf());
    for (const auto& e : engine::LogSink::Instance().entries())
      EXPECT_NE(e.level, engine::LogLevel::Error) << "level " << level << ": " << e.text;
  }
}

TEST_F(RaceScene, ARaceStartsAndTheRivalsRideAway) {
  play& p = Race(0);
  std::vector<engine::Vector3> start;
  for (GameObject* rival : p.aiBikes) start.push_back(rival->transform().position());
  RunTo(4.6);
  for (size_t i = 0; i < 3; ++i)
    EXPECT_LT(engine::Vector3::Distance(p.aiBikes[i]->transform().position(), start[i]), 2.0f) << "held by drag 100";
  RunTo(12.0);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_GT(engine::Vector3::Distance(p.aiBikes[i]->transform().position(), start[i]), 20.0f) << i;
    EXPECT_GT(p.aiBikes[i]->GetComponent<engine::AIVehicleController>()->waypointsPassed(), 0) << i;
  }
}

TEST_F(RaceScene, TheButtonsRunTheControllersOperations) {
  play& p = Race(3);
  RunTo(4.8);
  auto& events = engine::EventSystem::Instance();
  ASSERT_TRUE(events.Click(*p.PAUSEBUTTON));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  EXPECT_TRUE(p.PausePanel->activeInHierarchy());
  ASSERT_TRUE(events.Click(Obj("PausePanel/Resume")));
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(p.PausePanel->activeSelf());

  ASSERT_TRUE(events.Click(*p.PAUSEBUTTON));
  ASSERT_TRUE(events.Click(Obj("PausePanel/Menu")));
  world.RunFor(1.0);
  EXPECT_TRUE(p.loadingpanel->activeInHierarchy());
  // The loading panel takes the player back to the main menu.
  world.RunFor(8.0);
  EXPECT_EQ(world.activeScene().name(), "0_MainMenu");
}

// Each result and pause panel button, clicked with its panel open, runs the operation the
// panel promises. The ways on tell themselves apart by the level they leave for the next
// race and by the ad they ask for (no ad manager here, so each request is logged as dropped).
TEST_F(RaceScene, ThePanelButtonsLeadOnAsTheirPanelsSay) {
  struct Case {
    const char* button;
    int levelAfter;           // GameManager::currentLevel after the click, from 5
    const char* loggedAd;     // the ad request the operation makes, or null
    const char* notLoggedAd;  // one it must not make
  };
  const Case cases[] = {
      {"LevelCompleted/Next", 5, "ShowSecondaryInterstitial", "ShowInterstitial"},  // PlayNextLevel
      {"LevelCompleted/PlayAgain", 4, nullptr, "Interstitial"},                      // PlayThisLevel
      {"LevelFailPanel/Retry", 5, "ShowInterstitial", "ShowSecondaryInterstitial"},  // ReplayLevel
      {"PausePanel/Restart", 5, "ShowInterstitial", "ShowSecondaryInterstitial"},    // ReplayLevel
      {"GameCompleted/PlayAgain", 5, "ShowInterstitial", "ShowSecondaryInterstitial"},  // ReplayLevel
  };
  auto& events = engine::EventSystem::Instance();
  for (const Case& c : cases) {
    Race(5);
    RunTo(4.8);
    GameManager::currentLevel = 5;
    engine::LogSink::Instance().Clear();
    GameObject& button = Obj(c.button);
    button.transform().parent()->gameObject().SetActive(true);
    ASSERT_TRUE(events.Click(button)) << c.button;
    EXPECT_EQ(GameManager::currentLevel, c.levelAfter) << c.button;
    if (c.loggedAd) {
      EXPECT_TRUE(engine::LogSink::Instance().Contains(std::string(c.loggedAd) + " dropped")) << c.button;
    }
    EXPECT_FALSE(engine::LogSink::Instance().Contains(std::string(c.notLoggedAd) + " dropped")) << c.button;
    world.Frame();  // the reload: a fresh race of that level, its panels closed
    EXPECT_EQ(world.activeScene().name(), "4_Gamplay") << c.button;
    ASSERT_NE(play::playScript, nullptr) << c.button;
    EXPECT_EQ(play::playScript->level, c.levelAfter) << c.button;
    EXPECT_FALSE(Obj(c.button).transform().parent()->gameObject().activeSelf()) << c.button;
  }

  play& p = Race(5);
  RunTo(4.8);
  p.LevelCompleted->SetActive(true);
  ASSERT_TRUE(events.Click(Obj("LevelCompleted/RateUs")));
  EXPECT_EQ(engine::DeviceService::Instance().openedAddresses().size(), 1u);

  GameManager::Instance().pressed = true;
  Obj("RateUsScreen").transform().SetLocalPosition({0, 0, 0});  // slid in, as ActiveRateUs does
  ASSERT_TRUE(events.Click(Obj("RateUsScreen/NoThanks")));
  EXPECT_FALSE(GameManager::Instance().pressed);

  p.LevelFailPanel->SetActive(true);
  ASSERT_TRUE(events.Click(Obj("LevelFailPanel/SkipLevel")));
  EXPECT_TRUE(Obj("WatchAdPanelSKIP").activeSelf());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// The countdown beeps once for each of 3, 2, 1 and GO!; each bike has its own engine, and a
// rival riding away revs up through its gears.
TEST_F(RaceScene, TheCountdownBeepsAndEveryBikeSoundsItsEngine) {
  play& p = Race(0);
  RunTo(12.0);
  auto* beeps = Obj("321").GetComponent<CountdownBeeps>();
  ASSERT_NE(beeps, nullptr);
  EXPECT_EQ(beeps->beeps(), 4);
  auto* mine = p.myBike->GetComponent<engine::BikeEngineSound>();
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->playerBike);
  EXPECT_TRUE(mine->overrunSource()->isPlaying());
  std::set<std::string> engines;
  for (GameObject* rival : p.aiBikes) {
    auto* sound = rival->GetComponent<engine::BikeEngineSound>();
    ASSERT_NE(sound, nullptr) << rival->name();
    EXPECT_FALSE(sound->playerBike);
    EXPECT_GE(sound->gearChanges(), 2) << rival->name();
    EXPECT_GT(sound->loadSource()->pitch, mine->loadSource()->pitch) << "a rival at speed revs above an idling bike";
    engines.insert(sound->character.name);
  }
  EXPECT_EQ(engines.size(), 3u) << "each rival has an engine of its own";
}

}  // namespace
}  // namespace game
