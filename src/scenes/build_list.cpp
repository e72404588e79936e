#include "scenes/build_list.h"

#include "platform/core/game_object.h"
#include "scenes/bike_selection_scene.h"
#include "scenes/gameplay_alt_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/level_selection_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_menu_alt_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/menu_grid_scene.h"
#include "scenes/playscreen_scene.h"
#include "scenes/race_scene.h"
#include "scenes/race_scene.h"
#include "scenes/startup_scene.h"

namespace game {

std::vector<engine::SceneEntry> BuildList() {
  return {
      {"Startup", BuildStartupScene},                 // 0
      {"0_MainMenu", BuildMainMenuScene},             // 1
      {"Garage", BuildGarageScene},                   // 2
      {"Loading Screen", BuildLoadingScreenScene},    // 3
      {"4_Gamplay", BuildRaceScene},                  // 4
      {"1_BikeSelection", BuildBikeSelectionScene},   // 5
      {"3_LevelSelection", BuildLevelSelectionScene}, // 6
      {"MainMenu", BuildMainMenuAltScene},            // 7
      {"Gameplay", BuildGameplayAltScene},            // 8
      {"menu", BuildMenuGridScene},                   // 9
      {"playscreen", BuildPlayscreenScene},           // 10
  };
}

}  // namespace game
