#pragma once
// Questions about a course's road: where along it a point lies, how far from the centre,
// how high the surface is there, how sharp the road bends. Used by the builder, the tests
// and the track generator, so the road they all see is the same one.
#include <cmath>
#include <vector>

#include "scenes/track_data.h"

namespace game {

struct RoadProjection {
  int segment = -1;        // centre segment from point `segment` to the next
  float t = 0;             // 0..1 along that segment
  float station = 0;       // metres along the course from point 0
  float lateral = 0;       // signed distance from the centre line, positive to the right
  float width = 0;         // road width there
  float bank = 0;          // degrees
  engine::Vector3 center;  // the centre line there
  engine::Vector3 forward; // unit driving direction (horizontal)
  float surfaceHeight = 0; // the road surface height at the projected point (banking applied)

  bool onRoad(float margin = 0) const { return segment >= 0 && std::fabs(lateral) <= width * 0.5f + margin; }
};

class CourseGeometry {
 public:
  explicit CourseGeometry(const TrackCourse& course);

  float length() const { return length_; }
  size_t pointCount() const { return points_.size(); }
  const std::vector<CenterPoint>& points() const { return points_; }
  float stationOf(size_t point) const { return stations_[point]; }

  // The nearest place on the centre line to (x, z), ignoring height. With `searchRadius`
  // the search stays within that many metres (faster); beyond it the result has segment -1.
  RoadProjection Project(const engine::Vector3& p, float searchRadius = 1e9f) const;
  // The same but the nearest place whose centre lies within `maxHeightGap` of p's height:
  // where a road passes over itself the level under the point wins.
  RoadProjection ProjectNear(const engine::Vector3& p, float maxHeightGap, float searchRadius = 1e9f) const;

  // The centre line at a station (wrapped to the lap).
  RoadProjection At(float station) const;
  // Signed curvature (1/m, positive bending right) averaged over `window` metres centred on the station.
  float Curvature(float station, float window = 20.0f) const;
  // Road grade (rise over run) at a station.
  float Grade(float station) const;
  // Stations wrapped into [0, length).
  float Wrap(float station) const;
  // Driving distance from station a forward to station b (0..length).
  float Ahead(float from, float to) const { return Wrap(to - from); }

 private:
  RoadProjection Finish(int segment, float t, const engine::Vector3& p) const;
  void BuildIndex();
  template <typename Accept>
  RoadProjection Search(const engine::Vector3& p, float searchRadius, Accept&& accept) const;

  std::vector<CenterPoint> points_;
  std::vector<float> stations_;  // station of each point; the closing segment ends at length_
  float length_ = 0;
  // A coarse grid over the segments so projections look at the few nearby ones.
  float gridCell_ = 64;
  float gridMinX_ = 0, gridMinZ_ = 0;
  int gridColumns_ = 0, gridRows_ = 0;
  std::vector<std::vector<int>> grid_;
};

// Surface height of a banked road at a lateral offset from a centre point.
inline float BankedHeight(float centerHeight, float lateral, float bankDegrees) {
  return centerHeight - lateral * std::tan(bankDegrees * engine::kDeg2Rad);
}

// True when a box (finish line, checkpoint) lies on the road and across it: its middle
// within the road and within `heightTolerance` of the surface, and its along-axis within
// `maxAngle` degrees of the driving direction.
bool BoxLiesAcrossRoad(const CourseGeometry& course, const TrackBox& box, float heightTolerance, float maxAngle,
                       RoadProjection* where = nullptr);

}  // namespace game
