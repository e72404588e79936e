#pragma once
// "1_BikeSelection": the game-mode screen under `ModeSelection`; its select button goes on to
// the level selection.
#include "platform/core/scene.h"

namespace game {

void BuildBikeSelectionScene(engine::Scene& scene);

}  // namespace game
