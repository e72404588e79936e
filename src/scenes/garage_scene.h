#pragma once
// The garage: the four bikes on a turntable before a camera, and the browsing, buying,
// selecting and watch-an-ad interface around them.
#include "platform/core/scene.h"

namespace game {

void BuildGarageScene(engine::Scene& scene);

}  // namespace game
