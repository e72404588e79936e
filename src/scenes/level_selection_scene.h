#pragma once
// "3_LevelSelection": the fifteen race levels, opened from "levelAt" by `MainMenuCanvas`; a
// level button starts that level through the loading screen, as the main menu's do.
#include "platform/core/scene.h"

namespace game {

void BuildLevelSelectionScene(engine::Scene& scene);

}  // namespace game
