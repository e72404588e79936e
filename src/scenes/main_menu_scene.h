#pragma once
// "0_MainMenu": the start, level, settings, quit and policy screens under `MenuScript`, the
// first sound service of the run, and the first-run quality choice.
#include "platform/core/scene.h"

namespace game {

void BuildMainMenuScene(engine::Scene& scene);

}  // namespace game
