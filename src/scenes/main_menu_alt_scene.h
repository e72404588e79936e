#pragma once
// The scene "MainMenu": the menu the alternative race screen and the short loading scene
// return to, run by the smaller main menu controller (`MainMenu`) with its exit dialog (the
// back key) and privacy panel. It leads into the alternative race "Gameplay" or on to the
// game's main menu.
#include "platform/core/scene.h"

namespace game {

void BuildMainMenuAltScene(engine::Scene& scene);

}  // namespace game
