#pragma once
// Everything trackgen derives from the designs: the world, the seven layouts, the levels.
#include <string>
#include <vector>

#include "scenes/track_data.h"

namespace trackgen {

struct Pond {
  std::string course;
  engine::Vector3 centre;  // at the water surface
  float radius = 25;
  float yaw = 0;
};

struct Generated {
  game::TrackSet set;
  std::vector<Pond> ponds;
  std::string report;
};

Generated Generate();
bool DrawMap(const Generated& g, const std::string& path);

}  // namespace trackgen
