#pragma once
// The designer's side of the race world: where each course runs, the finish lines the
// level table fixes, and which level races where. Everything else is derived from this.
#include <string>
#include <vector>

#include "course_shape.h"
#include "land.h"

namespace trackgen {

// A finish line of the level table: position and heading.
struct FinishLine {
  std::string id;
  float x, y, z, yaw;
};

struct LevelPlan {
  int level;
  std::string track;
  std::string finish;  // FinishLine id
  int laps;
  int rivalTopSpeed;   // km/h
};

struct TrackPlan {
  std::string name;
  std::string course;
  std::string theme;
};

// Which course carries each rivals' route container, and where its grid is.
struct RoutePlan {
  std::string container;
  std::string course;
};

const std::vector<FinishLine>& FinishLines();
const FinishLine& Finish(const std::string& id);
const std::vector<LevelPlan>& Levels();
const std::vector<TrackPlan>& Tracks();
const std::vector<RoutePlan>& Routes();
std::vector<CourseDesign> CourseDesigns();
std::vector<HeightControl> HeightControls();

}  // namespace trackgen
