// The scenes around the race as their builders make them: the loading scene into the race,
// the alternative race screen and its menu, and the race scene's trigger components.
#include <gtest/gtest.h>

#include "menus/loading_screen.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "race/check_direction.h"
#include "race/collision_script.h"
#include "race/finishbreak.h"
#include "race/flow_world.h"
#include "race/gameplayui.h"
#include "race/handle_position.h"
#include "race/on_finish_point.h"
#include "race/play.h"
#include "race/set_rotation.h"
#include "race/time_count.h"
#include "scenes/gameplay_alt_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_menu_alt_scene.h"
#include "scenes/race_scene.h"
#include "services/ads/velko_ads_network.h"

namespace game {
namespace {

using engine::GameObject;

// Loads scenes from their real builders and checks how they are wired and how they lead into one
// another. The fixture registers the scenes by name and starts in Startup; a test then loads the
// scene it needs, presses buttons through their click events or moves the bike's body, and lets
// simulated time pass. Results are read from the active scene's name, from objects found by path,
// and from statics such as play::playScript. Stored choices have to be set before the load, so
// that the scene starts with them.
class FlowScenes : public testing::FlowWorld {
 protected:
  FlowScenes() {
    auto startup = [](engine::Scene&) { GameObject::Create("Ads").AddComponent<VelkoAdsNetwork>().SetEnabled(false); };
    auto empty = [](engine::Scene&) { GameObject::Create("SceneRoot"); };
    // A scene that a test can end up in must be listed here. 0_MainMenu and Garage hold just a
    // root object, which is enough where the scene's name is all that is checked.
    world.SetBuildList({{"Startup", startup},
                        {"0_MainMenu", empty},
                        {"Garage", empty},
                        {"Loading Screen", BuildLoadingScreenScene},
                        {"4_Gamplay", BuildRaceScene},
                        {"MainMenu", BuildMainMenuAltScene},
                        {"Gameplay", BuildGameplayAltScene}});
    world.LoadScene("Startup");
    world.Frame();
  }
  void Load(const char* scene) {
    world.LoadScene(scene);
    // The frame lets the load take effect before the test looks at the scene.
    world.Frame();
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  // Invokes the click event directly, so a button works here even while its panel is hidden. The
  // path must lead to an object with a Button. A failed ASSERT leaves this helper but not the test
  // that called it.
  void Click(const std::string& path) {
    GameObject* o = world.FindPath(path, true);
    ASSERT_NE(o, nullptr) << path;
    o->GetComponent<engine::Button>()->onClick.Invoke();
  }
};

TEST_F(FlowScenes, LoadingSceneLeadsIntoTheRaceAfterItsBarFills) {
  engine::PlayerPrefs::SetInt("thatbike", 1);
  Load("Loading Screen");
  auto* screen = world.FindPath("LoadingPanel", true)->GetComponent<LoadingScreen>();
  ASSERT_NE(screen, nullptr);
  EXPECT_TRUE(screen->LoadingAD->activeSelf());
  // The change of scene is bracketed: still loading at 6.9 s, in the race by 7.2 s. The ad is
  // logged once within the first part.
  world.RunFor(6.9);
  EXPECT_EQ(Scene(), "Loading Screen");
  EXPECT_EQ(LogCount("AD SHOW"), 1u);
  world.RunFor(0.3);
  EXPECT_EQ(Scene(), "4_Gamplay");
  EXPECT_EQ(AdRequests("ShowInterstitial"), 1u);
}

TEST_F(FlowScenes, AlternativeRaceScreenPausesAndGoesToItsMenuAndBack) {
  SetOnline(false);
  Load("Gameplay");
  Click("PauseButton");
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  EXPECT_TRUE(world.FindPath("PausePanel", true)->activeSelf());
  EXPECT_TRUE(world.FindPath("bike3", true)->GetComponent<engine::Rigidbody>()->isKinematic);
  Click("PausePanel/Resume");
  EXPECT_FALSE(world.FindPath("PausePanel", true)->activeSelf());
  // Resume has just hidden the panel, but the direct click still reaches its Menu button. The
  // loading panel then covers about four seconds before the menu opens.
  Click("PausePanel/Menu");
  EXPECT_TRUE(world.FindPath("LoadingPanel", true)->activeSelf());
  world.RunFor(4.1);
  EXPECT_EQ(Scene(), "MainMenu");

  Click("Play");
  world.Frame();
  EXPECT_EQ(Scene(), "Gameplay");
  Click("PausePanel/Restart");
  world.Frame();
  EXPECT_EQ(Scene(), "Gameplay");
  Load("MainMenu");
  // In this scene MainMenu is also the name of a button, and it leads to 0_MainMenu.
  Click("MainMenu");
  world.Frame();
  EXPECT_EQ(Scene(), "0_MainMenu");
}

TEST_F(FlowScenes, RaceSceneCarriesTheTriggerComponentsAndTheTimer) {
  engine::PlayerPrefs::SetInt("thatbike", 2);
  GameManager::currentLevel = 3;
  Load("4_Gamplay");
  // Read after the load, because the pointer must be that of the race scene just opened.
  play& p = *play::playScript;
  for (GameObject* bike : p.bikes) {
    EXPECT_NE(bike->GetComponent<CollisionScript>(), nullptr) << bike->name();
    EXPECT_NE(bike->GetComponent<SetRotation>(), nullptr) << bike->name();
    auto* direction = bike->GetComponent<checkDirection>();
    ASSERT_NE(direction, nullptr) << bike->name();
    EXPECT_EQ(direction->wrongWayText, world.FindPath("WrongWay", true));
  }
  for (GameObject* rival : p.aiBikes) EXPECT_NE(rival->GetComponent<CollisionScript>(), nullptr) << rival->name();
  for (GameObject* level : p.levels_hurdles) {
    engine::Transform* forFinish = level->transform().Find("ForFinish");
    ASSERT_NE(forFinish, nullptr);
    // Without this check an empty chain would pass, since the loop below would have nothing to
    // test.
    ASSERT_GT(forFinish->childCount(), 0) << level->name();
    for (engine::Transform* checkpoint : forFinish->children())
      EXPECT_NE(checkpoint->gameObject().GetComponent<OnFinishPoint>(), nullptr) << level->name();
  }
  for (GameObject* track : {p.track1, p.track2, p.track3, p.track4, p.track5, p.track6, p.track7}) {
    engine::Transform* points = track->transform().Find("PositionPoints");
    ASSERT_NE(points, nullptr) << track->name();
    EXPECT_NE(points->gameObject().GetComponent<ResetPositionSystem>(), nullptr);
    ASSERT_GT(points->childCount(), 0) << track->name();
    for (engine::Transform* checkpoint : points->children())
      EXPECT_NE(checkpoint->gameObject().GetComponent<handlePosition>(), nullptr);
  }
  auto* burst = p.finishPoint->GetComponent<finishbreak>();
  ASSERT_NE(burst, nullptr);
  EXPECT_NE(burst->finis, nullptr);

  ASSERT_NE(TimeCount::instance, nullptr);
  world.RunFor(2.0);
  // Two seconds bring the text to 48, which at one step a second is a count from 50.
  EXPECT_EQ(world.FindPath("AdTimerText", true)->GetComponent<engine::Text>()->text, "48");
  EXPECT_EQ(TimeCount::instance->AdTimerTextBG, world.FindPath("AdTimerTextBG", true));
  // The count to the next ad break goes with the HUD, which a finish hides for its panel.
  p.GameUII->SetActive(true);
  // Checked in the hierarchy because the test switches the HUD object and not the text, whose own
  // active flag can stay set while a parent hides it.
  ASSERT_TRUE(TimeCount::instance->AdTimerText->activeInHierarchy());
  p.GameUII->SetActive(false);
  EXPECT_FALSE(TimeCount::instance->AdTimerText->activeInHierarchy());
}

// The checkpoint chain, the live position and the finish line of the real scene, with the
// player's bike carried through them.
TEST_F(FlowScenes, RaceSceneCheckpointsLeadToTheFinishAndDecideTheRace) {
  engine::PlayerPrefs::SetInt("thatbike", 1);
  GameManager::currentLevel = 0;
  Load("4_Gamplay");
  play& p = *play::playScript;
  world.RunFor(4.8);
  auto* body = p.myBike->GetComponent<engine::Rigidbody>();
  // Places the bike half a unit above the target and clears its velocity, so that speed from the
  // last stop does not carry it away. The three frames give physics time to report the trigger
  // contact.
  auto carryTo = [&](const GameObject& target) {
    body->SetPosition(target.transform().position() + engine::Vector3(0, 0.5f, 0));
    body->SetVelocity({});
    world.RunFrames(3);
  };

  engine::Transform& forFinish = *p.levels_hurdles[0]->transform().Find("ForFinish");
  ASSERT_TRUE(forFinish.GetChild(0)->gameObject().activeSelf());
  // Child order is the order of the chain: a checkpoint is on when its turn comes and off once the
  // bike has been there. The finish point must stay hidden until the last one is passed.
  for (engine::Transform* checkpoint : forFinish.children()) {
    EXPECT_FALSE(p.finishPoint->activeSelf());
    ASSERT_TRUE(checkpoint->gameObject().activeSelf()) << checkpoint->name();
    carryTo(checkpoint->gameObject());
    EXPECT_FALSE(checkpoint->gameObject().activeSelf()) << checkpoint->name();
  }
  EXPECT_TRUE(p.finishPoint->activeSelf());

  engine::Transform& positions = *p.track1->transform().Find("PositionPoints");
  carryTo(positions.GetChild(0)->gameObject());
  // The player is the first to reach this point, so its counter goes to 1 and the HUD shows place
  // 1.
  EXPECT_EQ(positions.GetChild(0)->gameObject().GetComponent<handlePosition>()->counter, 1);
  EXPECT_EQ(p.posText->text, "1");

  carryTo(*p.finishPoint);
  EXPECT_EQ(p.posCounter, 1);
  EXPECT_TRUE(GameManager::Instance().level_completed);
  // The result panel comes after a delay, and by then the current level has moved from 0 to 1.
  world.RunFor(9.6);
  EXPECT_TRUE(p.LevelCompleted->activeSelf());
  EXPECT_EQ(GameManager::currentLevel, 1);
}

}  // namespace
}  // namespace game
