#pragma once
// "playscreen": the timed loading screen of the 8-tile grid; `loadingscenescript` moves on to
// "MainMenu" after four seconds.
#include "platform/core/scene.h"

namespace game {

void BuildPlayscreenScene(engine::Scene& scene);

}  // namespace game
