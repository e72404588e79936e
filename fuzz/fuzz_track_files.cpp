// The track files: any text must read or be refused by each of the three readers, and a world
// that reads must survive what the game then does with it (projections onto its courses,
// road and terrain meshes).
#include <algorithm>
#include <cstdint>
#include <string_view>

#include "scenes/track_geometry.h"
#include "scenes/track_json.h"
#include "scenes/track_mesh.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  game::TrackLayout layout;
  game::ParseTrackLayout(text, layout, error);
  std::vector<game::TrackLevel> levels;
  game::ParseTrackLevels(text, levels, error);
  game::TrackWorld world;
  if (!game::ParseTrackWorld(text, world, error)) return 0;
  for (const auto& course : world.courses) {
    game::CourseGeometry geo(course);
    for (const auto& route : world.routes)
      for (size_t i = 0; i < std::min<size_t>(route.waypoints.size(), 50); ++i)
        geo.ProjectNear(route.waypoints[i].position, 20, 100);
    geo.Curvature(geo.length() * 0.5f);
    geo.At(-1.0f);
    int n = static_cast<int>(std::min<size_t>(course.points.size(), 400));
    game::BuildRoadPiece(course, world.terrain, 0, n);
  }
  game::BuildTerrainPiece(world.terrain, 0, 0, 16, 16);
  return 0;
}
