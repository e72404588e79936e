#pragma once
// "menu": the older 8-tile level grid under `LevelsScript`. The tiles "L1" to "L8" fly in from
// the screen's edges; the locks "l1" to "l8" ride on them until "Level" opens them.
#include "platform/core/scene.h"

namespace game {

void BuildMenuGridScene(engine::Scene& scene);

}  // namespace game
