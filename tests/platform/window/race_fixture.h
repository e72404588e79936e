#pragma once
// The race scene of a level as the menus leave it: the game's build list, the level chosen in
// GameManager, the interface services made, on the simulated clock.
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/input/input_system.h"
#include "platform/render/render_settings.h"
#include "platform/ui/event_system.h"
#include "race/play.h"
#include "scenes/build_list.h"
#include "scenes/race_scene.h"

namespace engine::testing {

inline void StartRace(World& world, int level, int width, int height) {
  game::GameManager::ResetForNewRun();
  game::GameManager::currentLevel = level;
  world.SetBuildList(game::BuildList());
  ScreenSize::Set(width, height);
  InputSystem::Instance();
  EventSystem::Instance();
  world.BuildScene("4_Gamplay", game::BuildRaceScene);
}

inline game::play* Race() { return game::play::playScript; }

}  // namespace engine::testing
