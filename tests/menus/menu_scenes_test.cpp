// The mode, level and grid screens as their builders make them, each driven through its own
// buttons on the real build list.
#include <gtest/gtest.h>

#include <stdexcept>

#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/input/input_system.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"
#include "race/flow_world.h"
#include "scenes/build_list.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

// Built with append: GCC 12 misreads "l" + to_string(n) as an overlapping copy.
std::string Numbered(const char* prefix, int n) {
  std::string name(prefix);
  name.append(std::to_string(n));
  return name;
}

// The real build list is used, so a button that changes scene lands on what that scene's own
// builder makes. The helpers run a frame after each action, because a scene change shows only
// after a frame.
class MenuScenes : public testing::FlowWorld {
 protected:
  MenuScenes() { world.SetBuildList(BuildList()); }
  void Load(const char* scene) {
    world.LoadScene(scene);
    world.Frame();
    // A failed ASSERT leaves only this helper, and the calling test carries on with its next line.
    ASSERT_EQ(Scene(), scene);
  }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name; }
  GameObject& Find(const std::string& path) {
    // The second argument lets the lookup reach inactive objects too, which the checks on hidden
    // outlines and locks depend on.
    GameObject* o = world.FindPath(path, true);
    if (!o) throw std::runtime_error("no object " + path);  // reported by the test runner
    return *o;
  }
  // The path must name an object that has a Button, as the component pointer is used without a
  // check.
  engine::Button& ButtonAt(const std::string& path) { return *Find(path).GetComponent<engine::Button>(); }
  // As a player's touch: nothing happens on a button that is not interactable.
  void Click(const std::string& path) {
    engine::Button& b = ButtonAt(path);
    if (b.IsInteractable()) b.onClick.Invoke();
    // The frame runs even when the click was refused, so both outcomes are checked at the same
    // point.
    world.Frame();
  }
  // A touch down and up on a scene object's collider.
  void Touch(const std::string& path) {
    auto& input = engine::InputSystem::Instance();
    // Press and release fall in different frames, so the scene sees the touch held for one frame
    // before it ends.
    ASSERT_TRUE(input.PressObject(Find(path)));
    world.Frame();
    ASSERT_TRUE(input.ReleaseObject());
    world.Frame();
  }
};

TEST_F(MenuScenes, ModeScreenHighlightsTheChosenModeAndLeadsOnOrBack) {
  Load("1_BikeSelection");
  EXPECT_FALSE(ButtonAt("Select").IsInteractable());
  Click("Mode2");
  EXPECT_FLOAT_EQ(GameManager::Instance().mode, 2.0f);
  EXPECT_TRUE(Find("Mode2/Outline").activeSelf());
  EXPECT_FALSE(Find("Mode1/Outline").activeSelf());
  EXPECT_FALSE(Find("Mode3/Outline").activeSelf());
  // A second choice must move the highlight, not add another one.
  Click("Mode3");
  EXPECT_FALSE(Find("Mode2/Outline").activeSelf());
  EXPECT_TRUE(Find("Mode3/Outline").activeSelf());
  EXPECT_TRUE(ButtonAt("Select").IsInteractable());
  Click("Select");
  EXPECT_EQ(Scene(), "3_LevelSelection");

  // Back leads to the main menu that opens this screen, never to this screen again.
  Load("1_BikeSelection");
  Click("Mode1");
  Click("Back");
  EXPECT_EQ(Scene(), "0_MainMenu");
}

TEST_F(MenuScenes, LevelScreenOpensLevelsFromLevelAt) {
  struct Case {
    int levelAt;  // -1: absent
    int openUpTo;  // the highest level number (1-based) that is open
  };
  // levelAt counts from 0 and the buttons from 1, so 3 opens levels 1 to 4. An absent key opens
  // level 1 just as 0 does, and 40 is cut to the 15 levels there are.
  for (const Case c : {Case{-1, 1}, Case{0, 1}, Case{3, 4}, Case{40, 15}}) {
    // A new empty store for each case keeps the levelAt of one case out of the next. PlayerPrefs
    // gets just the pointer, while the fixture's prefs_ holds the store.
    prefs_ = engine::PrefsStore::InMemory();
    PlayerPrefs::SetStore(prefs_.get());
    if (c.levelAt >= 0) PlayerPrefs::SetInt("levelAt", c.levelAt);
    Load("3_LevelSelection");
    for (int level = 1; level <= 15; ++level) {
      const std::string name = Numbered("LevelPanel/Level", level);
      const bool open = level <= c.openUpTo;
      EXPECT_EQ(ButtonAt(name).IsInteractable(), open) << "levelAt " << c.levelAt << ", " << name;
      // Level 1 is open in each case, so only the higher levels have their Lock checked.
      if (level > 1) {
        EXPECT_EQ(Find(name + "/Lock").activeSelf(), !open) << "levelAt " << c.levelAt << ", " << name;
      }
    }
  }
}

TEST_F(MenuScenes, LevelScreenStartsTheChosenLevelOrGoesBack) {
  // With 3 stored, Level4 is the last open button and Level5 the first locked one.
  PlayerPrefs::SetInt("levelAt", 3);
  Load("3_LevelSelection");
  Click("LevelPanel/Level5");  // still locked
  EXPECT_EQ(Scene(), "3_LevelSelection");
  Click("LevelPanel/Level4");
  // The button's number is 1-based and currentLevel is 0-based, so Level4 gives 3.
  EXPECT_EQ(GameManager::currentLevel, 3);
  EXPECT_EQ(Scene(), "Loading Screen");

  Load("3_LevelSelection");
  // The back key never asks to quit from here.
  engine::InputSystem::Instance().InjectKeyDown(engine::KeyCode::Escape);
  // The key needs a frame while it is down, or the screen would never see the press.
  world.Frame();
  engine::InputSystem::Instance().InjectKeyUp(engine::KeyCode::Escape);
  EXPECT_TRUE(Find("LevelPanel").activeSelf());
  Click("LevelPanel/Back");
  EXPECT_EQ(Scene(), "1_BikeSelection");
}

TEST_F(MenuScenes, GridTilesFlyIntoPlaceAndOnlyOpenTilesStartALevel) {
  Load("menu");
  EXPECT_EQ(PlayerPrefs::GetInt("Level"), 1);
  // An active l object marks a closed tile. With Level at 1 only l1 is hidden, so only L1 can be
  // started.
  EXPECT_FALSE(Find("l1").activeSelf());
  for (int i = 2; i <= 8; ++i) EXPECT_TRUE(Find(Numbered("l", i)).activeSelf()) << i;
  // The marker hangs under its tile, so it travels along when the tile flies in.
  EXPECT_TRUE(Find("L1/l1").transform().parent() == &Find("L1").transform());

  // By 1.7 s the tiles must have come to rest, within 0.001 of their places.
  world.RunFor(1.7);
  struct Spot {
    const char* tile;
    float x, y;
  };
  for (const Spot s : {Spot{"L1", -2.84f, 0.44f}, Spot{"L3", 0.98f, 0.445f}, Spot{"L6", -0.95f, -1.15f},
                       Spot{"L8", 2.9f, -1.16f}}) {
    const engine::Vector3 at = Find(s.tile).transform().position();
    EXPECT_NEAR(at.x, s.x, 1e-3) << s.tile;
    EXPECT_NEAR(at.y, s.y, 1e-3) << s.tile;
  }

  // L2 is still closed, so the touch may neither store levelConditions nor show the loading panel.
  // The same touch on L1 below does start a level.
  Touch("L2");
  EXPECT_EQ(Scene(), "menu");
  EXPECT_FALSE(PlayerPrefs::HasKey("levelConditions"));
  EXPECT_FALSE(Find("LoadingMenu").activeSelf());
  Touch("L1");
  EXPECT_EQ(PlayerPrefs::GetInt("levelConditions"), 1);
  EXPECT_EQ(Scene(), "playscreen");
}

TEST_F(MenuScenes, PlayscreenMovesOnToTheMainMenuAfterFourSecondsEvenAfterAPause) {
  // Stored as 1 first, so that the 0 read later proves a write. The default of -1 in that read
  // tells a stored 0 from a missing key.
  PlayerPrefs::SetInt("banner", 1);
  engine::Time::timeScale = 0.01f;
  Load("playscreen");
  EXPECT_EQ(PlayerPrefs::GetInt("banner", -1), 0);
  EXPECT_FLOAT_EQ(engine::Time::timeScale, 1.0f);
  // Load has already run one frame, so 3.9 s more stays just short of four seconds and the next
  // 0.2 s goes past them.
  world.RunFor(3.9);
  EXPECT_EQ(Scene(), "playscreen");
  world.RunFor(0.2);
  // MainMenu is a different scene from 0_MainMenu, where the mode screen's Back leads.
  EXPECT_EQ(Scene(), "MainMenu");
}

}  // namespace
}  // namespace game
