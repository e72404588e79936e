#include "scenes/build_list.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "scenes/gameplay_alt_scene.h"
#include "scenes/garage_scene.h"
#include "scenes/loading_scene.h"
#include "scenes/main_menu_alt_scene.h"
#include "scenes/main_menu_scene.h"
#include "scenes/race_scene.h"
#include "scenes/race_scene.h"
#include "scenes/startup_scene.h"

namespace game {

namespace {
// A screen whose builder is not written yet: an empty scene that says so in the log, so a
// load of it is visible rather than silent.
engine::SceneBuilder Pending(const char* name) {
  return [name](engine::Scene&) {
    engine::GameObject::Create("SceneRoot");
    engine::Debug::Log(std::string("Scene ") + name + " has no content yet");
  };
}
}  // namespace

std::vector<engine::SceneEntry> BuildList() {
  return {
      {"Startup", BuildStartupScene},                 // 0
      {"0_MainMenu", BuildMainMenuScene},             // 1
      {"Garage", BuildGarageScene},                   // 2
      {"Loading Screen", BuildLoadingScreenScene},    // 3
      {"4_Gamplay", BuildRaceScene},                  // 4
      {"1_BikeSelection", Pending("1_BikeSelection")},
      {"3_LevelSelection", Pending("3_LevelSelection")},
      {"MainMenu", BuildMainMenuAltScene},
      {"Gameplay", BuildGameplayAltScene},
      {"menu", Pending("menu")},
      {"playscreen", Pending("playscreen")},
  };
}

}  // namespace game
