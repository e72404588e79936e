#pragma once
// The race scene "4_Gamplay" (build index 4): the race world with its seven tracks, four
// rideable bikes and three rivals, the finish lines, the race controller "timer" and the
// in-race interface, with every button bound to the controller's operations by name.
#include "platform/core/scene.h"

namespace game {

void BuildRaceScene(engine::Scene& scene);

}  // namespace game
