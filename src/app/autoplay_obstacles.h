#pragma once
// What stands on and beside the road (hay bales, crates, snowbanks, tree trunks, water), as
// the autopilot sees it: flat boxes turned by their yaw. A path to the aim point that runs
// into one is swung aside, to the nearest clear line on either side, as a rider picks a gap.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/ground_cells.h"
#include "platform/core/math.h"

namespace app {

struct PilotObstacle {
  engine::Vector3 centre;  // y is ignored
  float halfX = 0, halfZ = 0;
  float yawDegrees = 0;
};

// The props of a course, filed by ground cells so that a path asks only those near it (a
// course has hundreds; a path of the autopilot passes a few).
class ObstacleMap {
 public:
  ObstacleMap() = default;
  ObstacleMap(std::vector<PilotObstacle> obstacles);  // implicit: a plain list of props reads as a map of them
  bool empty() const { return obstacles_.empty(); }
  // Calls `visit` on each prop whose reach (its half diagonal) comes within `grow` metres of
  // the ground box, each once; false from `visit` stops the walk (and Near returns false).
  template <typename Visit>
  bool Near(float minX, float minZ, float maxX, float maxZ, float grow, Visit&& visit) const;

 private:
  static constexpr float kCell = 16.0f;  // metres
  std::vector<PilotObstacle> obstacles_;
  engine::GroundCells<uint32_t> cells_{kCell};  // indices into obstacles_
  mutable std::vector<uint32_t> seen_;  // the walk that last met each prop
  mutable uint32_t walk_ = 0;
};

template <typename Visit>
bool ObstacleMap::Near(float minX, float minZ, float maxX, float maxZ, float grow, Visit&& visit) const {
  if (obstacles_.empty()) return true;
  // A metre more than asked: the cells are a first sift, the caller's own test decides.
  grow += 1.0f;
  const float lo[2] = {minX - grow, minZ - grow}, hi[2] = {maxX + grow, maxZ + grow};
  // A box off any sensible map (not finite, or wider than the props have cells) is walked
  // through every prop instead.
  bool sane = true;
  for (int k = 0; k < 2; ++k) sane = sane && std::fabs(lo[k]) < 1e7f && std::fabs(hi[k]) < 1e7f && lo[k] <= hi[k];
  if (!sane || (hi[0] - lo[0]) * (hi[1] - lo[1]) > kCell * kCell * static_cast<float>(cells_.cellCount())) {
    for (const PilotObstacle& o : obstacles_)
      if (!visit(o)) return false;
    return true;
  }
  if (++walk_ == 0) std::fill(seen_.begin(), seen_.end(), walk_++);
  return cells_.ForEachCell(lo[0], lo[1], hi[0], hi[1], [&](const std::vector<uint32_t>& cell) {
    for (uint32_t i : cell) {
      if (seen_[i] == walk_) continue;
      seen_[i] = walk_;
      if (!visit(obstacles_[i])) return false;
    }
    return true;
  });
}

// False when the straight path from `from` to `to` passes within `clearance` of a box.
bool PathClear(const engine::Vector3& from, const engine::Vector3& to, const ObstacleMap& obstacles, float clearance);

struct ClearAim {
  engine::Vector3 aim;
  bool blocked = false;  // no clear line was found: `aim` is the one asked for
  int side = 0;          // the side it was swung to, +1 right, -1 left, 0 not swung
};

// `aim`, or the nearest point beside it (along `right`, up to `widest` metres) with a clear
// path; on a tie the side of `preferSide` (+1, -1) is taken, so the choice holds from one
// look to the next.
ClearAim FindClearAim(const engine::Vector3& from, const engine::Vector3& aim, const engine::Vector3& right,
                      const ObstacleMap& obstacles, float clearance, float widest, int preferSide);

}  // namespace app
