#pragma once
// Turns a designer's knots into a course's centre line: a smooth closed curve through the
// knots (headings held where the knot gives one), evenly resampled, with heights that
// follow the land but keep to a gradient a bike can ride, pinned where the level table
// fixes a finish line's height, and banked into the curves.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "scenes/track_data.h"

namespace trackgen {

struct Knot {
  float x = 0, z = 0;
  float yaw = NAN;             // fixed heading, degrees; NAN lets the curve choose
  float height = NAN;          // fixed road height here; NAN follows the land
  float straightBefore = 0;    // metres of straight road held on the heading before the knot
  float straightAfter = 0;     // and after it
};

struct CourseDesign {
  std::string name;
  float width = 14;
  std::vector<Knot> knots;     // in driving order; knot 0 is station 0 (the start line)
};

struct ShapeLimits {
  float spacing = 5.0f;        // metres between centre samples
  float maxGrade = 0.07f;      // rise over run
  float heightWindow = 320.0f; // metres of land averaged into the road height
  float maxBank = 7.0f;        // degrees
  float minRadius = 90.0f;     // metres: tighter bends are eased
};

struct ShapedCourse {
  game::TrackCourse course;    // points only; furniture comes later
  std::vector<float> pinStations;  // station of each pinned knot
};

using LandHeight = std::function<float(float x, float z)>;

ShapedCourse ShapeCourse(const CourseDesign& design, const LandHeight& land, const ShapeLimits& limits = {});

}  // namespace trackgen
