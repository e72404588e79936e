#include "scenes/build_list.h"

#include "platform/core/game_object.h"
#include "scenes/bike_selection_scene.h"
#include "scenes/gameplay_alt_scene.h"
#include "scenes/interface_theme.h"
#include "scenes/garage_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_menu_alt_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_grid_scene.h"
#include "scenes/playscreen_scene.h"
#include "scenes/race_scene.h"
#include "scenes/race_warmup.h"
#include "scenes/startup_scene.h"

namespace game {

namespace {
// Every scene gets the game's look once its builder is done.
engine::SceneBuilder Themed(void (*build)(engine::Scene&)) {
  return [build](engine::Scene& scene) {
    build(scene);
    ApplyInterfaceTheme(scene);
  };
}
// The start-up splash also makes what every race shares, while it says "Loading".
void BuildStartupWithWarmup(engine::Scene& scene) {
  BuildStartupScene(scene);
  engine::GameObject::Create("RaceWarmup").AddComponent<RaceWarmup>();
}
}  // namespace

std::vector<engine::SceneEntry> BuildList() {
  return {
      {"Startup", Themed(BuildStartupWithWarmup)},            // 0
      {"0_MainMenu", Themed(BuildMainMenuScene)},             // 1
      {"Garage", Themed(BuildGarageScene)},                   // 2
      {"Loading Screen", Themed(BuildLoadingScreenScene)},    // 3
      {"4_Gamplay", Themed(BuildRaceScene)},                  // 4
      {"1_BikeSelection", Themed(BuildBikeSelectionScene)},   // 5
      {"3_LevelSelection", Themed(BuildLevelSelectionScene)}, // 6
      {"MainMenu", Themed(BuildMainMenuAltScene)},            // 7
      {"Gameplay", Themed(BuildGameplayAltScene)},            // 8
      {"menu", Themed(BuildMenuGridScene)},                   // 9
      {"playscreen", Themed(BuildPlayscreenScene)},           // 10
  };
}

}  // namespace game
