#pragma once
// Stands in for "0_MainMenu" in the start-up tests: one named object and a log line, so the
// hand-off to the menu is visible without building the menu's screens.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace game::testing {

inline void BuildMainMenuStandIn(engine::Scene&) {
  engine::GameObject::Create("MainMenuStandIn");
  engine::Debug::Log("Main menu stand-in loaded");
}

}  // namespace game::testing
