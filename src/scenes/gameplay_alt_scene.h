#pragma once
// The scene "Gameplay": the alternative race screen with its own interface `gameplayui` (pause
// panel, restart and the way back to the scene "MainMenu") over four bikes on a practice
// ground.
#include "platform/core/scene.h"

namespace game {

void BuildGameplayAltScene(engine::Scene& scene);

}  // namespace game
