/*
 * Turns a closed loop of centre points into answers about the road at a point or at a distance
 * along the lap. The constructor sums the stations and then fills a grid of segment numbers, which
 * the const queries only read. Search picks a segment and a fraction along it for a point, At does
 * so for a station, and both hand the pair to Finish for the full result. Distances along and
 * across the road are horizontal.
 */
#include "scenes/track_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

using engine::Vector3;

// The modulo closes the loop from the last point to the first: a square with 100 m sides gets
// stations 0, 100, 200 and 300 and a length of 400.
CourseGeometry::CourseGeometry(const TrackCourse& course) : points_(course.points) {
  stations_.resize(points_.size());
  float s = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    stations_[i] = s;
    const Vector3& a = points_[i].position;
    const Vector3& b = points_[(i + 1) % points_.size()].position;
    s += std::hypot(b.x - a.x, b.z - a.z);
  }
  length_ = s;
  BuildIndex();
}

// Enters each segment in all cells its bounding box touches, so none it crosses is missed. Entries
// are counted first, so an oversized grid is dropped before its memory is taken.
void CourseGeometry::BuildIndex() {
  if (points_.empty()) return;
  float minX = points_[0].position.x, maxX = minX, minZ = points_[0].position.z, maxZ = minZ;
  for (const auto& p : points_) {
    minX = std::min(minX, p.position.x);
    maxX = std::max(maxX, p.position.x);
    minZ = std::min(minZ, p.position.z);
    maxZ = std::max(maxZ, p.position.z);
  }
  gridMinX_ = minX;
  gridMinZ_ = minZ;
  // Cells of about a segment's reach, but never more than a million of them, however far
  // apart a (strange) course's points are.
  gridCell_ = std::max(64.0f, std::max(maxX - minX, maxZ - minZ) / 1000.0f);
  gridColumns_ = static_cast<int>((maxX - minX) / gridCell_) + 1;
  gridRows_ = static_cast<int>((maxZ - minZ) / gridCell_) + 1;
  struct Span {
    int c0, c1, r0, r1;
  };
  std::vector<Span> spans(points_.size());
  size_t entries = 0;
  for (size_t i = 0; i < points_.size(); ++i) {
    const Vector3& a = points_[i].position;
    const Vector3& b = points_[(i + 1) % points_.size()].position;
    Span& sp = spans[i];
    sp.c0 = static_cast<int>((std::min(a.x, b.x) - minX) / gridCell_);
    sp.c1 = static_cast<int>((std::max(a.x, b.x) - minX) / gridCell_);
    sp.r0 = static_cast<int>((std::min(a.z, b.z) - minZ) / gridCell_);
    sp.r1 = static_cast<int>((std::max(a.z, b.z) - minZ) / gridCell_);
    entries += static_cast<size_t>(sp.c1 - sp.c0 + 1) * static_cast<size_t>(sp.r1 - sp.r0 + 1);
  }
  if (entries > 8'000'000) {  // long segments criss-crossing everything: look at them all instead
    gridColumns_ = gridRows_ = 0;
    return;
  }
  grid_.assign(static_cast<size_t>(gridColumns_) * gridRows_, {});
  for (size_t i = 0; i < spans.size(); ++i)
    for (int r = spans[i].r0; r <= spans[i].r1; ++r)
      for (int c = spans[i].c0; c <= spans[i].c1; ++c)
        grid_[static_cast<size_t>(r) * gridColumns_ + c].push_back(static_cast<int>(i));
}

// The right-hand vector is forward turned a quarter: driving toward +z it is +x, so a point 3 m to
// that side has lateral 3.
RoadProjection CourseGeometry::Finish(int seg, float t, const Vector3& p) const {
  RoadProjection r;
  size_t n = points_.size();
  const CenterPoint& a = points_[seg];
  const CenterPoint& b = points_[(seg + 1) % n];
  r.segment = seg;
  r.t = t;
  // The closing segment has no next station, so it ends at the lap length.
  float segLen = (static_cast<size_t>(seg) + 1 < n ? stations_[seg + 1] : length_) - stations_[seg];
  r.station = stations_[seg] + t * segLen;
  r.center = Vector3::LerpUnclamped(a.position, b.position, t);
  Vector3 d = b.position - a.position;
  d.y = 0;
  r.forward = d.normalized();
  Vector3 right{r.forward.z, 0, -r.forward.x};
  r.lateral = Vector3::Dot(Vector3{p.x - r.center.x, 0, p.z - r.center.z}, right);
  r.width = a.width + (b.width - a.width) * t;
  r.bank = a.bank + (b.bank - a.bank) * t;
  r.surfaceHeight = BankedHeight(r.center.y, r.lateral, r.bank);
  return r;
}

// Keeps the closest segment that accept lets through. One listed in several cells is tried
// repeatedly, which changes nothing because only a strictly smaller distance replaces the best.
template <typename Accept>
RoadProjection CourseGeometry::Search(const Vector3& p, float radius, Accept&& accept) const {
  int bestSeg = -1;
  float bestT = 0, bestD2 = std::numeric_limits<float>::max();
  auto consider = [&](int i) {
    const Vector3& a = points_[i].position;
    const Vector3& b = points_[(i + 1) % points_.size()].position;
    float dx = b.x - a.x, dz = b.z - a.z;
    float len2 = dx * dx + dz * dz;
    float t = len2 > 0 ? ((p.x - a.x) * dx + (p.z - a.z) * dz) / len2 : 0.0f;
    t = std::clamp(t, 0.0f, 1.0f);
    float cx = a.x + dx * t, cz = a.z + dz * t;
    float d2 = (p.x - cx) * (p.x - cx) + (p.z - cz) * (p.z - cz);
    if (d2 < bestD2 && d2 <= radius * radius && accept(i, t)) {
      bestD2 = d2;
      bestSeg = i;
      bestT = t;
    }
  };
  bool everywhere = radius >= 1e8f || gridColumns_ == 0;
  if (!everywhere) {
    int c0 = static_cast<int>(std::floor((p.x - radius - gridMinX_) / gridCell_));
    int c1 = static_cast<int>(std::floor((p.x + radius - gridMinX_) / gridCell_));
    int r0 = static_cast<int>(std::floor((p.z - radius - gridMinZ_) / gridCell_));
    int r1 = static_cast<int>(std::floor((p.z + radius - gridMinZ_) / gridCell_));
    c0 = std::max(c0, 0);
    r0 = std::max(r0, 0);
    c1 = std::min(c1, gridColumns_ - 1);
    r1 = std::min(r1, gridRows_ - 1);
    // With more cells to visit than segments, going through the segments once is less work; the
    // radius test still applies.
    if (static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1) > static_cast<long long>(points_.size())) {
      everywhere = true;
    } else {
      for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c)
          for (int i : grid_[static_cast<size_t>(r) * gridColumns_ + c]) consider(i);
    }
  }
  if (everywhere)
    for (size_t i = 0; i < points_.size(); ++i) consider(static_cast<int>(i));
  if (bestSeg < 0) return {};
  return Finish(bestSeg, bestT, p);
}

RoadProjection CourseGeometry::Project(const Vector3& p, float searchRadius) const {
  return Search(p, searchRadius, [](int, float) { return true; });
}

// With a bridge 8 m above a lower road and a gap of 5, a point on the lower road rejects the
// bridge even where its centre line is nearer in plan.
RoadProjection CourseGeometry::ProjectNear(const Vector3& p, float maxHeightGap, float searchRadius) const {
  return Search(p, searchRadius, [&](int i, float t) {
    float y = points_[i].position.y + (points_[(i + 1) % points_.size()].position.y - points_[i].position.y) * t;
    return std::fabs(y - p.y) <= maxHeightGap;
  });
}

// fmod keeps the sign, so on a 400 m lap -10 becomes 390 by the addition. A tiny negative
// remainder can round up to the length itself, which the last test turns into 0.
float CourseGeometry::Wrap(float s) const {
  if (length_ <= 0) return 0;
  s = std::fmod(s, length_);
  if (s < 0) s += length_;
  if (s >= length_) s = 0;
  return s;
}

// Needs at least one point. upper_bound finds the first station beyond s, so the one before it
// starts the segment: with stations 0, 100, 200, 300 and s = 150 that is segment 1 and t = 0.5.
RoadProjection CourseGeometry::At(float station) const {
  float s = Wrap(station);
  auto it = std::upper_bound(stations_.begin(), stations_.end(), s);
  int seg = static_cast<int>(it - stations_.begin()) - 1;
  seg = std::max(seg, 0);
  size_t n = points_.size();
  float segLen = (static_cast<size_t>(seg) + 1 < n ? stations_[seg + 1] : length_) - stations_[seg];
  float t = segLen > 0 ? (s - stations_[seg]) / segLen : 0.0f;
  const Vector3& a = points_[seg].position;
  const Vector3& b = points_[(seg + 1) % n].position;
  return Finish(seg, t, Vector3::LerpUnclamped(a, b, t));
}

float CourseGeometry::Curvature(float station, float window) const {
  // The turn between the chords leading into and out of the station: exact on a circle,
  // and free of the steps a segment-by-segment heading would show.
  float h = std::max(window * 0.5f, 1.0f);
  Vector3 a = At(station - h).center, b = At(station).center, c = At(station + h).center;
  float ux = b.x - a.x, uz = b.z - a.z, vx = c.x - b.x, vz = c.z - b.z;
  float cross = uz * vx - ux * vz;  // positive when turning right (toward +x from +z)
  float dot = ux * vx + uz * vz;
  return std::atan2(cross, dot) / h;
}

// The slope is that of the whole segment, so it jumps at centre points: 5 m up over 100 m gives
// 0.05.
float CourseGeometry::Grade(float station) const {
  RoadProjection r = At(station);
  size_t n = points_.size();
  const Vector3& a = points_[r.segment].position;
  const Vector3& b = points_[(r.segment + 1) % n].position;
  float run = std::hypot(b.x - a.x, b.z - a.z);
  return run > 0 ? (b.y - a.y) / run : 0.0f;
}

// where is filled before the tests, so a caller gets the projection even when the answer is false.
// Finding no road leaves segment -1, which fails at onRoad.
bool BoxLiesAcrossRoad(const CourseGeometry& course, const TrackBox& box, float heightTolerance, float maxAngle,
                       RoadProjection* where) {
  RoadProjection r = course.ProjectNear(box.position, 30.0f, 200.0f);
  if (where) *where = r;
  if (!r.onRoad()) return false;
  if (std::fabs(r.surfaceHeight - box.position.y) > heightTolerance) return false;
  Vector3 along = YawForward(box.yaw);
  float angle = Vector3::Angle(along, r.forward);
  return angle <= maxAngle;
}

}  // namespace game
