#pragma once
// Stands in for "0_MainMenu" until the main menu is built: one named object, so start-up
// can be run and tested end to end.
#include "platform/core/scene.h"

namespace game {

void BuildMainMenuPlaceholder(engine::Scene& scene);

}  // namespace game
