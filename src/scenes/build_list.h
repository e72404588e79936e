#pragma once
// The game's build list: scene names and their indexes. The race scene must stand at
// index 4 and the garage right after the main menu; menus that treat indexes 1 to 3 as
// their own screens rely on this order too.
#include <vector>

#include "platform/core/scene.h"

namespace game {

std::vector<engine::SceneEntry> BuildList();

}  // namespace game
