#pragma once
// What stands on and beside the road (hay bales, crates, snowbanks, tree trunks, water), as
// the autopilot sees it: flat boxes turned by their yaw. A path to the aim point that runs
// into one is swung aside, to the nearest clear line on either side, as a rider picks a gap.
#include <vector>

#include "platform/core/math.h"

namespace app {

struct PilotObstacle {
  engine::Vector3 centre;  // y is ignored
  float halfX = 0, halfZ = 0;
  float yawDegrees = 0;
};

// False when the straight path from `from` to `to` passes within `clearance` of a box.
bool PathClear(const engine::Vector3& from, const engine::Vector3& to, const std::vector<PilotObstacle>& obstacles,
               float clearance);

struct ClearAim {
  engine::Vector3 aim;
  bool blocked = false;  // no clear line was found: `aim` is the one asked for
  int side = 0;          // the side it was swung to, +1 right, -1 left, 0 not swung
};

// `aim`, or the nearest point beside it (along `right`, up to `widest` metres) with a clear
// path; on a tie the side of `preferSide` (+1, -1) is taken, so the choice holds from one
// look to the next.
ClearAim FindClearAim(const engine::Vector3& from, const engine::Vector3& aim, const engine::Vector3& right,
                      const std::vector<PilotObstacle>& obstacles, float clearance, float widest, int preferSide);

}  // namespace app
