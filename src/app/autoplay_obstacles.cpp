#include "app/autoplay_obstacles.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vector3;

namespace {
constexpr float kDegrees = 0.017453292f;
constexpr float kStep = 1.5f;  // metres between the lines tried beside the aim

// Liang-Barsky clip of the segment against the box grown by the clearance, in the box's frame.
// A path that starts within the clearance (a bike pressed against a rock it was thrown onto)
// is held to the box itself, and one starting inside that is free to leave: otherwise every
// way out would count as blocked and the bike would ride back into it.
bool Crosses(const Vector3& from, const Vector3& to, const PilotObstacle& o, float clearance) {
  const float c = std::cos(o.yawDegrees * kDegrees), s = std::sin(o.yawDegrees * kDegrees);
  auto local = [&](const Vector3& p) {
    const float dx = p.x - o.centre.x, dz = p.z - o.centre.z;
    // The box's +z is its forward (a positive yaw turns +z toward +x).
    return std::pair<float, float>{dx * c - dz * s, dx * s + dz * c};
  };
  auto [ax, az] = local(from);
  auto [bx, bz] = local(to);
  auto within = [&](float grow) { return std::fabs(ax) < o.halfX + grow && std::fabs(az) < o.halfZ + grow; };
  if (within(0)) return false;
  if (within(clearance)) clearance = 0;
  const float hx = o.halfX + clearance, hz = o.halfZ + clearance;
  float t0 = 0, t1 = 1;
  auto clip = [&](float p, float q) {
    if (std::fabs(p) < 1e-9f) return q >= 0;
    const float r = q / p;
    if (p < 0) {
      if (r > t1) return false;
      t0 = std::max(t0, r);
    } else {
      if (r < t0) return false;
      t1 = std::min(t1, r);
    }
    return true;
  };
  const float dx = bx - ax, dz = bz - az;
  return clip(-dx, ax + hx) && clip(dx, hx - ax) && clip(-dz, az + hz) && clip(dz, hz - az) && t0 <= t1;
}

// How far from its centre a prop's box reaches, whatever its yaw.
float Reach(const PilotObstacle& o) { return std::max(o.halfX, o.halfZ) * 1.415f; }

}  // namespace

ObstacleMap::ObstacleMap(std::vector<PilotObstacle> obstacles) : obstacles_(std::move(obstacles)) {
  seen_.assign(obstacles_.size(), 0);
  for (uint32_t i = 0; i < obstacles_.size(); ++i) {
    const PilotObstacle& o = obstacles_[i];
    const float r = Reach(o);
    cells_.Add(i, o.centre.x - r, o.centre.z - r, o.centre.x + r, o.centre.z + r);
  }
}

bool PathClear(const Vector3& from, const Vector3& to, const ObstacleMap& obstacles, float clearance) {
  const float minX = std::min(from.x, to.x), maxX = std::max(from.x, to.x);
  const float minZ = std::min(from.z, to.z), maxZ = std::max(from.z, to.z);
  return obstacles.Near(minX, minZ, maxX, maxZ, clearance, [&](const PilotObstacle& o) {
    const float reach = Reach(o) + clearance;
    if (o.centre.x + reach < minX || o.centre.x - reach > maxX || o.centre.z + reach < minZ ||
        o.centre.z - reach > maxZ)
      return true;
    return !Crosses(from, to, o, clearance);
  });
}

ClearAim FindClearAim(const Vector3& from, const Vector3& aim, const Vector3& right,
                      const ObstacleMap& obstacles, float clearance, float widest, int preferSide) {
  if (PathClear(from, aim, obstacles, clearance)) return {aim, false, 0};
  const int first = preferSide < 0 ? -1 : 1;
  for (float shift = kStep; shift <= widest + 1e-3f; shift += kStep)
    for (int side : {first, -first}) {
      const Vector3 beside = aim + right * (shift * static_cast<float>(side));
      if (PathClear(from, beside, obstacles, clearance)) return {beside, false, side};
    }
  return {aim, true, 0};
}

}  // namespace app
