// The effects as the scene builders place them: every row of the component-to-scene table in
// docs/ARCHITECTURE.md is found in its built scene, every component of the game has a row,
// and each scene runs for several seconds with its effects and logs no error.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "effects_world.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/prefs/player_prefs.h"
#include "effects/scene_setups.h"
#include "platform/core/random.h"
#include "platform/render/render_settings.h"
#include "scenes/build_list.h"
#include "scenes/sky_library.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Checks the effects inside the scenes that the build list produces, rather than on objects made
// for the purpose. The placement table is parsed from the architecture document and used in both
// directions: its rows must be found in the built scenes, and a fixed list of component names must
// appear among its rows. The other tests load a scene, look objects up by path and run frames to
// watch the ring course, the random sky, the menu panels and the error log. Values a scene reads
// while it is built or started, such as the chosen level or the random seed, have to be set before
// Load.
struct Placement {
  std::string component, scene, path;
};

// Strips spaces and backticks from both ends and leaves those inside alone. The npos test matters:
// for a cell of nothing but blanks, substr would otherwise be called with npos and throw.
std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" `");
  const size_t b = s.find_last_not_of(" `");
  return a == std::string::npos ? "" : s.substr(a, b - a + 1);
}

// The rows of the table under the scene effects heading.
std::vector<Placement> TableRows() {
  // If the document cannot be opened the loop below never runs and the result is empty, which the
  // table test reports through its ASSERT_FALSE.
  std::ifstream in(std::string(BIKERACE_ASSET_DIR) + "/../docs/ARCHITECTURE.md");
  std::vector<Placement> rows;
  std::string line;
  bool inSection = false;
  while (std::getline(in, line)) {
    // A second-level heading sets the flag afresh, so the section ends at the next one. A "### "
    // heading does not match and leaves the section open.
    if (line.rfind("## ", 0) == 0) inSection = line.find("Scene effects") != std::string::npos;
    // Only rows whose first cell opens with a backtick count, which leaves out the table's header
    // and its dashed separator.
    if (!inSection || line.rfind("| `", 0) != 0) continue;
    std::vector<std::string> cells;
    // The leading bar is cut off so that no empty cell comes first: "| `A` | `B` | `C/D` |" gives
    // A, B and C/D.
    std::stringstream cellsIn(line.substr(1));
    std::string cell;
    while (std::getline(cellsIn, cell, '|')) cells.push_back(Trim(cell));
    // Columns after the third are ignored, and a row with fewer than three is dropped.
    if (cells.size() >= 3) rows.push_back({cells[0], cells[1], cells[2]});
  }
  return rows;
}

class SceneEffects : public testing::EffectsWorld {
 protected:
  // LoadScene takes a name here, so the list of scenes has to be registered before a test body
  // runs.
  SceneEffects() { world.SetBuildList(BuildList()); }
  // Loads a scene and runs one frame before comparing names. A failed ASSERT leaves only this
  // helper; the calling test carries on.
  void Load(const std::string& scene) {
    world.LoadScene(scene);
    world.Frame();
    ASSERT_EQ(engine::SceneManager::GetActiveScene().name, scene);
  }
};

TEST_F(SceneEffects, SceneEffectsTableEveryRowIsInItsBuiltScene) {
  const std::vector<Placement> rows = TableRows();
  ASSERT_FALSE(rows.empty()) << "no table under \"Scene effects\" in docs/ARCHITECTURE.md";
  // Grouped so that a scene is loaded once however many rows name it.
  std::map<std::string, std::vector<Placement>> byScene;
  for (const Placement& p : rows) byScene[p.scene].push_back(p);
  for (const auto& [scene, placements] : byScene) {
    SCOPED_TRACE(scene);
    Load(scene);
    for (const Placement& p : placements) {
      // With true as second argument the search also finds inactive objects; the ring test below
      // relies on this for rings that are still closed.
      engine::GameObject* o = world.FindPath(p.path, true);
      // An ASSERT, since the next line dereferences the object; a missing component is only
      // recorded and the remaining rows are still checked.
      ASSERT_NE(o, nullptr) << "no object " << p.path;
      EXPECT_NE(o->GetComponentByName(p.component), nullptr) << p.path << " carries no " << p.component;
    }
  }
}

// The name list is kept by hand, so a new component needs an entry here as well as a row in the
// table. Rows for names not listed here are allowed.
TEST_F(SceneEffects, EveryEffectAndEveryOtherwiseUnplacedComponentHasARow) {
  const char* needed[] = {
      // Tweened effects.
      "FinishMove", "InjuredMove", "InjuredMove2", "LaserMove", "LoadingCircle", "LogoEffect", "LoopRotate",
      "PairRotate", "PositionEffect", "RingMove", "Rotation", "ScaleIt", "ShowCongrats", "TextEffect", "UIButtons",
      "UIText", "UnlockText", "ArrowEffect", "ScaleBtnEffect", "ButtonEffect", "DownArrowEffect", "LeftArrowEffect",
      // Timed toggles, followers and one-shot set-ups.
      "BlinkIt", "BlinkWrong", "FireOnOff", "LightOnOff", "PoliceLight", "SirenPlay", "PlayNos", "FalseThis",
      "Look_At", "Look_AtEffect", "Look_AtForward", "TyreRotate", "Runner", "AddingForce", "RandSkybox",
      "AssignRandTex", "AssignLayer", "AssignTag", "BgSoundController",
      // Menu interface components.
      "UISlideIn", "FanRotate", "bgScrollling", "ScrollScript", "Drag", "SlideEffect", "BlinkEffect",
      // Components no other scene builder places.
      "VehicleLock", "rings_collect", "raceend", "music", "sounds", "volumed"};
  std::set<std::string> listed;
  for (const Placement& p : TableRows()) listed.insert(p.component);
  for (const char* name : needed) EXPECT_TRUE(listed.count(name)) << name << " has no scene in the table";
}

TEST_F(SceneEffects, TheRingCourseFollowsTheChosenTileAndTheRaceLevelsHaveNone) {
  // Stored before the load, because the choice decides whether the Level3 course is the one in
  // play.
  engine::PlayerPrefs::SetInt("levelConditions", 3);
  Load("Gameplay");
  GameObject* first = world.FindPath("Level3/Ring (1)", true);
  GameObject* second = world.FindPath("Level3/Ring (2)", true);
  ASSERT_TRUE(first && second);
  EXPECT_TRUE(first->activeSelf());
  EXPECT_FALSE(second->activeSelf()) << "each ring opens the next";
  EXPECT_EQ(world.FindPath("Level3/Ring (6)", true)->tag(), "pointEnd");

  // A player's bike through the first ring opens the second.
  GameObject& rider = GameObject::Create("PlayerBike");
  rider.SetTag("Player");
  // Starts 30 units short of the ring so the colliders are apart at first and the later move
  // counts as entering it.
  rider.transform().SetPosition(first->transform().position() + Vector3(0, 0, -30));
  auto& body = rider.AddComponent<engine::Rigidbody>();
  // Kinematic, so the physics step does not push the rider away from the positions set by the
  // test.
  body.isKinematic = true;
  rider.AddComponent<engine::BoxCollider>();
  world.RunFrames(3);
  rider.transform().SetPosition(first->transform().position());
  world.RunFrames(3);
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());

  // The rival rides the course and `raceend` stops it once it has done a lap.
  GameObject* rival = world.FindPath("RingRival", true);
  ASSERT_NE(rival, nullptr);
  auto* ai = rival->GetComponent<engine::AIVehicleController>();
  auto* engineOf = rival->GetComponent<engine::VehicleController>();
  ASSERT_TRUE(ai && engineOf);
  // Gives the rival at most 3600 frames, a minute at 60 a second, and stops as soon as one lap is
  // counted.
  for (int frame = 0; frame < 60 * 60 && ai->lap() < 1; ++frame) world.Frame();
  ASSERT_EQ(ai->lap(), 1) << "the rival never finished a lap of the ring course";
  // Leaves `raceend` time to see the lap; it must both take away the permission to drive and stop
  // the engine.
  world.RunFrames(2);
  EXPECT_FALSE(ai->mayDrive);
  EXPECT_FALSE(engineOf->engineRunning());

  Load("4_Gamplay");
  for (GameObject* o : engine::World::current().activeScene().objects()) {
    EXPECT_EQ(o->GetComponentByName("rings_collect"), nullptr) << o->name();
    EXPECT_EQ(o->GetComponentByName("raceend"), nullptr) << o->name();
  }
}

TEST_F(SceneEffects, TheRaceSkyIsOneOfTheSharedSkiesWithRainOnTheWetOnes) {
  std::set<int> picked;
  for (uint32_t seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
    // Seeded before the load, since the sky is picked as the scene starts.
    engine::Random::InitState(seed);
    Load("4_Gamplay");
    auto* sky = dynamic_cast<RandSkybox*>(world.FindPath("SkyBox", true)->GetComponentByName("RandSkybox"));
    ASSERT_NE(sky, nullptr);
    ASSERT_EQ(sky->skyBoxes, SkyMaterials());
    const auto& skies = SkyMaterials();
    // The pick is recovered by finding which shared material the render settings now hold; -1
    // means it is none of them.
    int pick = -1;
    for (size_t i = 0; i < skies.size(); ++i)
      if (skies[i] == engine::RenderSettings::skybox()) pick = static_cast<int>(i);
    ASSERT_GE(pick, 0) << "seed " << seed;
    EXPECT_EQ(sky->rain->activeSelf(), IsRainySky(pick)) << "sky " << pick;
    picked.insert(pick);
  }
  // Eight seeds must give at least two different skies; a pick that ignored the random state would
  // fail here.
  EXPECT_GT(picked.size(), 1u) << "the sky changes from race to race";
}

// The menus lay their panels out each frame; the effects must still show over that layout.
TEST_F(SceneEffects, APanelsTitleSlidesInAndItsTextsPopInOverTheMenuLayout) {
  Load("0_MainMenu");
  world.RunFrames(5);
  GameObject* title = world.FindPath("Canvas/Settings_Menu/Title", true);
  GameObject* levels = world.FindPath("Canvas/ButtonPanel/Title", true);
  ASSERT_TRUE(title && levels);
  world.FindPath("Settings_Menu", true)->SetActive(true);
  world.Frame();
  // Taken after one frame, when the title has been moved to its starting point above the screen.
  const float start = title->transform().position().y;
  world.RunFrames(60);
  const float rest = title->transform().position().y;
  EXPECT_GT(start - rest, 300.0f) << "it came down from above the screen";
  // Ten more frames with almost no movement show that the slide had ended and the layout does not
  // pull the title elsewhere.
  world.RunFrames(10);
  EXPECT_NEAR(title->transform().position().y, rest, 0.5f) << "and settled";

  world.FindPath("ButtonPanel", true)->SetActive(true);
  world.Frame();
  EXPECT_LT(levels->transform().localScale().x, 0.05f) << "the text waits for its pop-in";
  // Forty frames are two thirds of a second, enough for the wait and most of the growth.
  world.RunFrames(40);
  EXPECT_GT(levels->transform().localScale().x, 0.5f);
}

// Each kind of scene, reached as a player would (start-up first), runs for several seconds of
// its effects' cycles without a single error line.
class SceneRuns : public SceneEffects, public ::testing::WithParamInterface<const char*> {};

TEST_P(SceneRuns, RunsSeveralSecondsWithoutAnError) {
  Load("Startup");
  RunTo(7.0);
  // Error lines logged up to here form the baseline, so only what the scene under test adds is
  // reported.
  const size_t before = Errors();
  Load(GetParam());
  world.RunFrames(6 * 60);
  // Counts the errors from the start of the log and fails for those past the baseline: with
  // `before` at 2, the third error is the first one reported. ADD_FAILURE does not stop the loop,
  // so the later ones are listed too.
  for (size_t i = 0, seen = 0; i < engine::LogSink::Instance().entries().size(); ++i) {
    const engine::LogEntry& e = engine::LogSink::Instance().entries()[i];
    if (e.level == engine::LogLevel::Error && ++seen > before) ADD_FAILURE() << e.text;
  }
}

INSTANTIATE_TEST_SUITE_P(EachScene, SceneRuns,
                         ::testing::Values("0_MainMenu", "Garage", "Loading Screen", "4_Gamplay", "1_BikeSelection",
                                           "3_LevelSelection", "MainMenu", "Gameplay", "menu", "playscreen"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           // GoogleTest wants unique names of letters and digits, so "Loading
                           // Screen" becomes LoadingScreen and "0_MainMenu" becomes 0MainMenu,
                           // still distinct from MainMenu.
                           std::string name;
                           // The cast is needed because isalnum is undefined for negative char
                           // values.
                           for (const char* c = info.param; *c; ++c)
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           return name;
                         });

}  // namespace
}  // namespace game
