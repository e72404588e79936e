#pragma once
// The scene "Loading Screen" that the main menu loads when a level is chosen: a progress bar
// that fills over about seven seconds under a medium-rectangle banner, then the race.
#include "platform/core/scene.h"

namespace game {

void BuildLoadingScreenScene(engine::Scene& scene);

}  // namespace game
