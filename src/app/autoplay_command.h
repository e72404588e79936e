#pragma once
// bikerace run --headless --autoplay: races ridden by the autopilot, one JSON report line each.
#include "app/commands.h"

namespace app {

int RunAutoplay(const Args& args);

}  // namespace app
