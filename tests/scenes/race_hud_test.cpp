// The race HUD's own pieces on the real race scene: our race clock, the goal caption that
// fades, and the player's HUD settings applied to the driving controls.
#include <gtest/gtest.h>

#include "core/game_manager.h"
#include "menus/hud_prefs.h"
#include "menus/hud_settings_menu.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/mirrored_layout.h"
#include "platform/ui/safe_area.h"
#include "race/flow_world.h"
#include "race/play.h"
#include "scenes/build_list.h"
#include "scenes/race_scene_ui_hud.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class RaceHud : public testing::FlowWorld {
 protected:
  RaceHud() { world.SetBuildList(BuildList()); }
  GameObject& Find(const char* path) {
    GameObject* o = world.FindPath(path, true);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  void LoadRace() {
    PlayerPrefs::SetInt("thatbike", 1);
    world.LoadScene("4_Gamplay");
    world.Frame();
  }
};

TEST(RaceClockText, MinutesSecondsAndTenths) {
  EXPECT_EQ(RaceClock::Format(0), "0:00.0");
  EXPECT_EQ(RaceClock::Format(7.39f), "0:07.3");
  EXPECT_EQ(RaceClock::Format(83.05f), "1:23.0");
  EXPECT_EQ(RaceClock::Format(-1), "0:00.0");
}

TEST_F(RaceHud, TheClockRunsOnlyWhileTheRaceDoesAndTheGoalCaptionFades) {
  LoadRace();
  auto& clock = *Find("RaceTime").GetComponent<RaceClock>();
  world.RunFor(4);
  EXPECT_EQ(clock.seconds(), 0.0f);  // the countdown is not race time
  world.RunFor(6);
  ASSERT_TRUE(play::playScript && play::playScript->levelStarted);
  EXPECT_GT(clock.seconds(), 0.0f);
  EXPECT_EQ(Find("RaceTime").GetComponent<engine::Text>()->text, RaceClock::Format(clock.seconds()));

  // Shown at 4.7 s, the caption is gone a few seconds later and the object stays as play left it.
  GameObject& caption = Find("StartBG");
  EXPECT_TRUE(caption.activeSelf());
  EXPECT_EQ(caption.GetComponent<engine::CanvasGroup>()->alpha, 0.0f);

  // Paused, it crawls with the race's game time (a hundredth); over, it stands.
  play::playScript->PauseGame();
  float paused = clock.seconds();
  world.RunFor(2);
  EXPECT_NEAR(clock.seconds(), paused, 0.021f);
  GameManager::Instance().game_over = true;
  paused = clock.seconds();
  world.RunFor(2);
  EXPECT_EQ(clock.seconds(), paused);
}

TEST_F(RaceHud, TheSettingsMenuStepsEachChoiceAndTheRaceAppliesThem) {
  GameObject& holder = GameObject::Create("Settings");
  auto& menu = holder.AddComponent<HudSettingsMenu>();
  menu.ToggleHand();
  EXPECT_EQ(PlayerPrefs::GetInt(HudPrefs::kLeftHandedKey), 1);
  for (int expected : {115, 130, 80}) {
    menu.NextSize();
    EXPECT_EQ(PlayerPrefs::GetInt(HudPrefs::kButtonSizeKey), expected);
  }
  menu.NextOpacity();
  EXPECT_EQ(PlayerPrefs::GetInt(HudPrefs::kButtonOpacityKey), 50);

  LoadRace();
  world.RunFor(5);
  GameObject& controls = Find("ControllerButtons");
  EXPECT_TRUE(controls.GetComponent<engine::MirroredLayout>()->mirrored);
  EXPECT_FLOAT_EQ(controls.GetComponent<engine::SafeArea>()->scale, 0.8f);
  EXPECT_FLOAT_EQ(Find("ControllerButtons/Gas").GetComponent<engine::Image>()->color.a, 0.5f);

  // A damaged value reads as the nearest allowed one.
  PlayerPrefs::SetInt(HudPrefs::kButtonSizeKey, 9000);
  PlayerPrefs::SetInt(HudPrefs::kButtonOpacityKey, -4);
  world.Frame();
  EXPECT_FLOAT_EQ(controls.GetComponent<engine::SafeArea>()->scale, 1.3f);
  EXPECT_FLOAT_EQ(Find("ControllerButtons/Gas").GetComponent<engine::Image>()->color.a, 0.2f);
}

TEST_F(RaceHud, AWonRacesPanelSaysThePlaceAndTakesTheBigDisplayAway) {
  LoadRace();
  GameObject& places = Find("Positions");
  GameObject& panel = *play::playScript->LevelCompleted;
  GameObject& caption = Find("LevelCompleted/Place");
  // No place shown over the track: the caption stays hidden.
  panel.SetActive(true);
  world.Frame();
  EXPECT_FALSE(caption.activeSelf());
  EXPECT_TRUE(places.activeSelf());
  panel.SetActive(false);

  Find("Positions/2nd").SetActive(true);
  panel.SetActive(true);
  world.Frame();
  EXPECT_TRUE(caption.activeSelf());
  EXPECT_EQ(caption.GetComponent<engine::Text>()->text, "2nd PLACE");
  EXPECT_FALSE(places.activeSelf());
  panel.SetActive(false);
  EXPECT_TRUE(places.activeSelf());
}

}  // namespace
}  // namespace game
