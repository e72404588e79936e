#pragma once
// Small hand-made track data for the tests: a circular course and what stands on it.
#include <cmath>

#include "scenes/track_data.h"

namespace game::testing {

// A closed circle of `radius` around (cx, cz), driven clockwise seen from above (so the
// road bends right), sampled every `step` metres, flat at `height`.
inline TrackCourse CircleCourse(float radius = 100, float step = 5, float height = 10, float width = 12,
                                float bank = 0, float cx = 0, float cz = 0) {
  TrackCourse c;
  c.name = "ring";
  int n = static_cast<int>(2 * engine::kPi * radius / step);
  for (int i = 0; i < n; ++i) {
    float a = 2 * engine::kPi * i / n;  // clockwise from +z toward +x
    c.points.push_back({{cx + radius * std::sin(a), height, cz + radius * std::cos(a) - radius}, width, bank});
  }
  return c;
}

inline TrackWorld SmallWorld() {
  TrackWorld w;
  w.terrain.originX = -200;
  w.terrain.originZ = -300;
  w.terrain.cell = 50;
  w.terrain.columns = 9;
  w.terrain.rows = 9;
  for (int j = 0; j < 9; ++j)
    for (int i = 0; i < 9; ++i) w.terrain.heights.push_back(static_cast<float>(i + 10 * j) * 0.5f);
  TrackCourse c = CircleCourse();
  c.positionCheckpoints.push_back({"position", {0, 7, 0}, 90, {20, 10, 6}});
  c.roadVolumes.push_back({"roads", {0, 8, 0}, 90, {14, 6, 40}});
  w.courses.push_back(c);
  TrackRoute r;
  r.name = "waypointsContainer";
  r.course = "ring";
  for (int i = 0; i < 20; ++i) r.waypoints.push_back({c.points[i * 6].position, 90.0f + i * 3});
  w.routes.push_back(r);
  w.brakeZones.push_back({"B1", {{{"brake", {100, 5, -100}, 180, {24, 16, 28}}, 95}}});
  for (int i = 0; i < 6; ++i) w.playerStarts.push_back({{-12.0f - i, 10, 0.5f}, 90});
  for (int i = 0; i < 18; ++i) w.aiStarts.push_back({{-20.0f - i, 10, -1.5f}, 90});
  return w;
}

}  // namespace game::testing
