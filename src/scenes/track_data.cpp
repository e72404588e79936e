/*
 * Reads heights off the terrain grid, finds track data by name or level number, and converts
 * between yaws and directions. The finders return the first match or null, and their pointers hold
 * only until the searched vector changes.
 */
#include "scenes/track_data.h"

#include <algorithm>
#include <cmath>

namespace game {

float TrackTerrain::HeightAt(float x, float z) const {
  if (columns < 2 || rows < 2 || cell <= 0) return heights.empty() ? 0.0f : heights.front();
  float fx = std::clamp((x - originX) / cell, 0.0f, static_cast<float>(columns - 1));
  float fz = std::clamp((z - originZ) / cell, 0.0f, static_cast<float>(rows - 1));
  // On the far edge fx is columns - 1; holding i at columns - 2 makes u = 1 and keeps i + 1 inside
  // the row.
  int i = std::min(static_cast<int>(fx), columns - 2);
  int j = std::min(static_cast<int>(fz), rows - 2);
  float u = fx - i, v = fz - j;
  float h00 = At(i, j), h10 = At(i + 1, j), h01 = At(i, j + 1), h11 = At(i + 1, j + 1);
  // Picks the triangle on this side of the diagonal. With u = 0.75, v = 0.25 and h00 = 10, h10 =
  // 14, h11 = 18 the height is 10 + 3 + 1 = 14.
  if (u >= v) return h00 + u * (h10 - h00) + v * (h11 - h10);
  return h00 + v * (h01 - h00) + u * (h11 - h01);
}

const TrackCourse* TrackWorld::FindCourse(const std::string& name) const {
  for (const auto& c : courses)
    if (c.name == name) return &c;
  return nullptr;
}

const TrackRoute* TrackWorld::FindRoute(const std::string& name) const {
  for (const auto& r : routes)
    if (r.name == name) return &r;
  return nullptr;
}

const TrackBrakeZoneSet* TrackWorld::FindBrakeZones(const std::string& name) const {
  for (const auto& b : brakeZones)
    if (b.name == name) return &b;
  return nullptr;
}

const TrackLayout* TrackSet::FindTrack(const std::string& name) const {
  for (const auto& t : tracks)
    if (t.name == name) return &t;
  return nullptr;
}

const TrackLevel* TrackSet::FindLevel(int level) const {
  for (const auto& l : levels)
    if (l.level == level) return &l;
  return nullptr;
}

engine::Vector3 YawForward(float yawDegrees) {
  float r = yawDegrees * engine::kDeg2Rad;
  return {std::sin(r), 0, std::cos(r)};
}

engine::Vector3 YawRight(float yawDegrees) {
  float r = yawDegrees * engine::kDeg2Rad;
  return {std::cos(r), 0, -std::sin(r)};
}

float YawOf(const engine::Vector3& d) {
  // A vertical or zero direction has no heading and gives 0.
  if (std::fabs(d.x) < 1e-12f && std::fabs(d.z) < 1e-12f) return 0.0f;
  return std::atan2(d.x, d.z) * engine::kRad2Deg;
}

}  // namespace game
