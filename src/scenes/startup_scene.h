#pragma once
// The start-up scene (build index 0): the ad manager with its consent controller, and the
// analytics start. The manager loads "0_MainMenu" itself when start-up is over.
#include "platform/core/scene.h"

namespace game {

void BuildStartupScene(engine::Scene& scene);

}  // namespace game
