#pragma once
// The race world as data: one hilly terrain with the courses laid through it, the rivals'
// routes and brake zones on those courses, the start grids, the seven track dressings and
// the per-level finish lines and checkpoints. Read from assets/tracks/*.json (see
// track_json.h); turned into scene objects by track_builder.h.
//
// Conventions: world coordinates as the engine's (y up, +z forward); yaw in degrees, a
// positive yaw turning +z toward +x; a bank angle in degrees, positive lowering the right
// edge of the road (the inside of a right-hand curve); speeds in km/h.
#include <string>
#include <vector>

#include "platform/core/math.h"

namespace game {

// A box in the world turned about the vertical axis: finish lines, checkpoints, obstacles,
// "roads" volumes, water. `size` is (across, height, along) in the box's own axes; `position`
// is the middle of its bottom face, so a box standing on the road sits on its surface.
struct TrackBox {
  std::string kind;  // what it is for the builder ("haybale", "water", "tree"...); may be empty
  engine::Vector3 position;
  float yaw = 0;
  engine::Vector3 size{1, 1, 1};
};

// A placement with a heading only (start points, waypoints).
struct TrackPose {
  engine::Vector3 position;
  float yaw = 0;
};

// One sample of a course's centre line. Samples are evenly spaced and the line is closed:
// the last sample joins the first.
struct CenterPoint {
  engine::Vector3 position;  // the road surface on the centre line
  float width = 12;          // edge to edge, metres
  float bank = 0;            // degrees, positive: right edge lower
};

struct TrackCourse {
  std::string name;
  std::vector<CenterPoint> points;
  std::vector<TrackBox> positionCheckpoints;  // in driving order
  std::vector<TrackBox> roadVolumes;          // the "roads" volumes
};

// A rivals' route: waypoints in driving order along a course, closed.
struct TrackRoute {
  std::string name;    // as the race controller names its container ("waypointsContainer2")
  std::string course;  // the course it lies on
  std::vector<TrackPose> waypoints;
};

struct TrackBrakeZone {
  TrackBox box;
  float speed = 0;  // km/h a rival slows to while inside
};

struct TrackBrakeZoneSet {
  std::string name;  // "B1"...
  std::vector<TrackBrakeZone> zones;
};

// Heights on a regular grid: column i lies at x = originX + i*cell, row j at z = originZ + j*cell.
struct TrackTerrain {
  float originX = 0, originZ = 0, cell = 1;
  int columns = 0, rows = 0;
  std::vector<float> heights;  // rows*columns, row by row

  float At(int column, int row) const { return heights[static_cast<size_t>(row) * columns + column]; }
  float maxX() const { return originX + cell * (columns - 1); }
  float maxZ() const { return originZ + cell * (rows - 1); }
  bool Contains(float x, float z) const { return x >= originX && x <= maxX() && z >= originZ && z <= maxZ(); }
  // The height of the drawn and collided terrain (two triangles a cell, split along the
  // diagonal from (i, j) to (i+1, j+1)); clamped to the edge outside the grid.
  float HeightAt(float x, float z) const;
};

struct TrackWorld {
  TrackTerrain terrain;
  std::vector<TrackCourse> courses;
  std::vector<TrackRoute> routes;
  std::vector<TrackBrakeZoneSet> brakeZones;
  std::vector<TrackPose> playerStarts;  // the race controller's PlayerPos
  std::vector<TrackPose> aiStarts;      // its AIPOS

  const TrackCourse* FindCourse(const std::string& name) const;
  const TrackRoute* FindRoute(const std::string& name) const;
  const TrackBrakeZoneSet* FindBrakeZones(const std::string& name) const;
};

struct TrackMapCamera {
  engine::Vector3 position;  // above the course, looking straight down
  float yaw = 0;             // which way is up on the map
  float orthographicSize = 500;
  // The race HUD's frame the map is drawn in, canvas units: the track generator frames each
  // course in this shape.
  static constexpr float kFrameWidth = 220, kFrameHeight = 150;
  static constexpr float kAspect = kFrameWidth / kFrameHeight;
};

// One of the seven layouts: a course and how it is dressed.
struct TrackLayout {
  std::string name;    // "track1"...
  std::string course;
  std::string theme;   // colours and scenery style for the builder
  TrackMapCamera mapCamera;
  std::vector<TrackBox> obstacles;   // solid, beside the road
  std::vector<TrackBox> gameover;    // solid surfaces tagged "gameover"
  std::vector<TrackBox> scenery;     // decoration, solid where it stands
};

// What one level places on its track.
struct TrackLevel {
  int level = 0;
  std::string track;
  TrackBox finish;                     // the finish line, across the road
  std::vector<TrackBox> checkpoints;   // "P1", "P2"... in driving order
  std::vector<TrackBox> hurdles;       // the level's obstacles removed during the race
  TrackPose camera;                    // the level's preview camera, looking along its yaw
};

struct TrackSet {
  TrackWorld world;
  std::vector<TrackLayout> tracks;
  std::vector<TrackLevel> levels;

  const TrackLayout* FindTrack(const std::string& name) const;
  const TrackLevel* FindLevel(int level) const;
};

// Unit vectors of a heading.
engine::Vector3 YawForward(float yawDegrees);
engine::Vector3 YawRight(float yawDegrees);
// Heading of a direction (its horizontal part), degrees in (-180, 180].
float YawOf(const engine::Vector3& direction);

}  // namespace game
