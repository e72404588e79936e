#pragma once
// The main menu's more-games entry: the MORE GAMES button on the start panel, the panel of
// promoted apps' icons above every other panel, and the cross-promotion feed behind them.
#include "platform/core/transform.h"

namespace game {

// `canvas` is the menu's canvas, `startPanel` the panel the button sits on (it hides with it).
void AddMoreGames(engine::Transform& canvas, engine::Transform& startPanel);

}  // namespace game
