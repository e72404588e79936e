// The race start: the creation and start steps, the countdown timeline and the release.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/race_fixture.h"

namespace game {
namespace {

using engine::GameObject;

float Drag(GameObject* bike) { return bike->GetComponent<engine::Rigidbody>()->drag; }
bool Kinematic(GameObject* bike) { return bike->GetComponent<engine::Rigidbody>()->isKinematic; }

class RaceStart : public testing::RaceTest {
 protected:
  std::string Text(const std::string& path) { return Obj(path).GetComponent<engine::Text>()->text; }
  bool Shown(const std::string& path) { return Obj(path).activeInHierarchy(); }
};

TEST_F(RaceStart, CreationPicksTheChosenBikeAndTheStartStepResetsTheRace) {
  GameManager::Instance().game_over = true;
  GameManager::Instance().level_completed = true;
  GameManager::Instance().rings_collected = 5;
  engine::AudioListener::pause = true;
  engine::PlayerPrefs::SetInt("Music", 1);
  play& p = StartRace(4, 3);

  EXPECT_EQ(play::playScript, &p);
  EXPECT_EQ(p.level, 4);
  EXPECT_EQ(p.myBike, &Obj("Bike3"));
  EXPECT_EQ(p.myPalvis, &Obj("Bike3/Palvis"));
  EXPECT_TRUE(p.myBike->activeSelf());
  EXPECT_FALSE(Obj("Bike1").activeSelf());

  const GameManager& g = GameManager::Instance();
  EXPECT_FALSE(g.game_over || g.level_completed);
  EXPECT_EQ(g.rings_collected, 0);
  EXPECT_EQ(g.totalenemyVehicles, 3);
  EXPECT_FALSE(engine::AudioListener::pause);
  EXPECT_EQ(p.myLap, 1);
  EXPECT_EQ(p.posCounter, 0);
  EXPECT_EQ(Text("CurrentLapps"), "1");
  EXPECT_TRUE(p.BGM->isPlaying());
  EXPECT_TRUE(p.BGM->ignoreListenerVolume);
  EXPECT_TRUE(p.Clickss->ignoreListenerVolume && p.Clickss->ignoreListenerPause);
  for (GameObject* b : p.PanelButtons()) EXPECT_TRUE(b->GetComponent<engine::Button>()->interactable) << b->name();
  // The race start reports, last of all.
  EXPECT_EQ(AdRequests("HideBanner"), 1u);
  EXPECT_EQ(AnalyticsCount("screenName:play"), 1u);
  EXPECT_EQ(AnalyticsCount("StartLevel:levelNumber:4"), 1u);
}

TEST_F(RaceStart, MusicOffStopsTheRaceMusic) {
  engine::PlayerPrefs::SetInt("Music", 2);
  play& p = StartRace(0);
  EXPECT_FALSE(p.BGM->isPlaying());
}

TEST_F(RaceStart, WithoutAnAdManagerTheRaceStillStarts) {
  options.withAdManager = false;
  play& p = StartRace(2);
  EXPECT_TRUE(p.levelStarted);
  EXPECT_EQ(AdRequests("HideBanner"), 0u);
  EXPECT_EQ(AnalyticsCount("StartLevel:levelNumber:2"), 1u);
}

TEST_F(RaceStart, CountdownTimeline) {
  UseFrameSeconds(0.005);
  play& p = StartRace(7);

  // 0 s: the first StartAI has freed the player's bike and let the rivals' controllers
  // drive, but drag 100 still holds the rivals and the controls are hidden.
  EXPECT_TRUE(p.levelStarted);
  EXPECT_FALSE(Kinematic(p.myBike));
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 100.0f);
  EXPECT_FALSE(Shown("ControllerButtons"));
  EXPECT_FALSE(Shown("PAUSEBUTTON"));
  EXPECT_FALSE(Shown("resetbtn"));
  EXPECT_FALSE(Shown("GameUII"));
  EXPECT_FALSE(Obj("track2/MapCam").activeSelf());

  // 4.5 s: the intro shows the last countdown step and asks for the second StartAI.
  RunToRaceTime(4.5);
  Obj("321/GO").SetActive(true);
  p.CallStartAI();
  RunToRaceTime(4.69);
  EXPECT_FALSE(Shown("ControllerButtons"));
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 100.0f);

  // 4.7 s: the race is on.
  RunToRaceTime(4.705);
  for (const char* path : {"ControllerButtons", "PAUSEBUTTON", "resetbtn", "GameUII", "StartBG", "track2/MapCam"})
    EXPECT_TRUE(Shown(path)) << path;
  EXPECT_EQ(Text("TPos"), "4");
  EXPECT_EQ(Text("TotalLappp"), "2");
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 0.05f);
  EXPECT_TRUE(Obj("321/GO").activeSelf());

  // 5.7 s: the second StartAI hides the last step.
  RunToRaceTime(5.69);
  EXPECT_TRUE(Obj("321/GO").activeSelf());
  RunToRaceTime(5.705);
  EXPECT_FALSE(Obj("321/GO").activeSelf());
}

TEST_F(RaceStart, StartCaptionByLevelBand) {
  struct Case {
    int level;
    const char* caption;
  };
  for (Case c : {Case{4, "Finish in the top three"}, Case{9, "Finish in the top two"}, Case{10, "scene caption"},
                 Case{11, "Win the race"}}) {
    StartRace(c.level);
    EXPECT_EQ(Text("StartText"), c.caption) << c.level;
  }
}

TEST_F(RaceStart, ASecondStartAIDuringAPauseSetsTheTimeScaleBackToOne) {
  play& p = StartRace(0);
  RunToRaceTime(4.8);
  p.CallStartAI();
  p.PauseGame();
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  // 1.2 s of game time at a hundredth of the speed: two minutes of real time.
  world.RunFor(100.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 0.01f);
  world.RunFor(25.0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_TRUE(Shown("PausePanel"));
}

TEST_F(RaceStart, TimedEventsOpenTheRivalsLineAndRemoveTheObstacles) {
  for (auto [level, barrier] : {std::pair{3, 35.0}, std::pair{10, 50.0}}) {
    play& p = StartRace(level);
    GameObject& hurdles = Obj("LevelHurdles" + std::to_string(level) + "/Hurdles");
    RunToRaceTime(29.9);
    EXPECT_FALSE(p.finishOppo->activeSelf());
    RunToRaceTime(30.05);
    EXPECT_TRUE(p.finishOppo->activeSelf());
    RunToRaceTime(barrier - 0.1);
    EXPECT_TRUE(hurdles.activeSelf()) << level;
    RunToRaceTime(barrier + 0.05);
    EXPECT_FALSE(hurdles.activeSelf()) << level;
  }
}

TEST_F(RaceStart, ControlsShowAndHideTheLevelsMiniMap) {
  play& p = StartRace(6);
  RunToRaceTime(4.8);
  EXPECT_TRUE(Obj("track7/MapCam").activeSelf());
  p.HideControlles();
  EXPECT_FALSE(Obj("track7/MapCam").activeSelf());
  EXPECT_FALSE(Shown("ControllerButtons"));
  EXPECT_FALSE(Shown("PAUSEBUTTON"));
  p.ShowControlles();
  EXPECT_TRUE(Obj("track7/MapCam").activeSelf());
  EXPECT_TRUE(Shown("PAUSEBUTTON"));
}

TEST_F(RaceStart, FinishMarkers) {
  // Levels 1, 7 and 13 detach and enlarge the finish line's marker; the per-frame marker
  // follows the level.
  play& p = StartRace(7);
  GameObject& icon = *engine::GameObject::Find("Icon");
  EXPECT_EQ(icon.transform().parent(), nullptr);
  EXPECT_EQ(icon.transform().localScale(), (engine::Vector3{170, 2.82f, 139}));
  EXPECT_EQ(p.finishIcon->transform().localScale(), (engine::Vector3{186, 2.82f, 125}));
  EXPECT_EQ(p.finishIcon->transform().position(), (engine::Vector3{-3964.7f, 27.05f, 3014.91f}));
  EXPECT_TRUE(Logged("WTFFFFF"));

  EXPECT_EQ(StartRace(5).finishIcon->transform().localScale(), (engine::Vector3{180, 2.82f, 90}));
  play& p0 = StartRace(0);
  EXPECT_EQ(p0.finishIcon->transform().localScale(), engine::Vector3::one());
  EXPECT_EQ(p0.finishPoint->transform().Find("Icon"), nullptr);  // detached on every level
}

TEST_F(RaceStart, ALevelPastTheLastBuildsTheLastLevel) {
  play& p = StartRace(15);
  EXPECT_EQ(p.level, 14);
  EXPECT_EQ(GameManager::currentLevel, 14);
  EXPECT_TRUE(Obj("track3").activeSelf());
  EXPECT_EQ(p.totalLaps, 3);
  EXPECT_TRUE(Logged("Level 15 does not exist: building level 14"));
}

TEST_F(RaceStart, AnInvalidBikeChoiceRacesTheFirstBike) {
  for (int bike : {0, 5}) {
    play& p = StartRace(0, bike);
    EXPECT_EQ(p.myBike, &Obj("Bike1"));
    EXPECT_TRUE(Logged("thatbike holds " + std::to_string(bike)));
  }
}

TEST_F(RaceStart, AMissingReferenceIsReportedAndEndsOnlyThatStep) {
  options.edit = [](play& p) { p.fadeImg = nullptr; p.StartBG = nullptr; };
  play& p = StartRace(0);
  EXPECT_TRUE(p.levelStarted);
  p.SpeedFading();
  EXPECT_TRUE(Logged("play: fadeImg is not set"));
  RunToRaceTime(4.8);
  EXPECT_TRUE(Logged("play: StartBG is not set"));
  // The countdown ended at the missing object, before the rivals were let go.
  for (GameObject* r : p.aiBikes) EXPECT_FLOAT_EQ(Drag(r), 100.0f);
}

}  // namespace
}  // namespace game
