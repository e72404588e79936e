#pragma once
// The strip across the top of the window that tells the player their progress is not being
// saved, for as long as the settings store cannot write. It takes no input.
#include <vector>

#include "platform/window/platform_overlay.h"

namespace engine {

void AddSaveProblemBox(int screenWidth, int screenHeight, float dp, std::vector<OverlayBox>& out);

}  // namespace engine
