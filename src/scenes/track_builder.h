#pragma once
// Turns the track data into scene objects for the race scene: the terrain, the seven track
// layouts (inactive, each with its road, "roads" volumes, position checkpoints, obstacles,
// deadly water, scenery and "MapCam"), the rivals' route and brake-zone containers
// (inactive), the start points and one object per level holding its checkpoints
// ("ForFinish"/"P1"...), its obstacles ("Hurdles") and its preview "Camera" (inactive).
// The race controller takes these as its fields and switches them on per level.
#include <map>
#include <string>
#include <vector>

#include "scenes/track_data.h"

namespace engine {
class GameObject;
}

namespace game {

class TrackMeshStore;

struct TrackBuildOptions {
  bool visuals = true;   // meshes and cameras (physics-only tests may leave them out)
  bool scenery = true;   // trees, houses and the like
  // Only these tracks get their objects (all when empty); the rest stay empty shells.
  std::vector<std::string> onlyTracks;
  // Only these tracks get their props, obstacles and scenery (all when empty); the rest keep
  // their road, volumes, checkpoints and map camera with empty prop groups.
  std::vector<std::string> propsOnlyFor;
  // Only these route and brake-zone containers ("waypointsContainer2", "B2") get their
  // waypoints and zones (all when empty); the rest are made empty.
  std::vector<std::string> routesOnlyFor;
  // Where the road and terrain pieces are kept from one build to the next (each build makes
  // its own when null).
  TrackMeshStore* meshes = nullptr;
};

struct TrackSceneObjects {
  engine::GameObject* world = nullptr;   // "World": terrain and the roads no track owns
  std::vector<engine::GameObject*> tracks;                // track1..track7
  std::map<std::string, engine::GameObject*> routes;      // "waypointsContainer"...
  std::map<std::string, engine::GameObject*> brakeZones;  // "B1"...
  std::vector<engine::GameObject*> playerStarts;          // PlayerPos
  std::vector<engine::GameObject*> aiStarts;              // AIPOS
  std::vector<engine::GameObject*> levels;                // levels_hurdles, one per level 0..14
  std::vector<TrackBox> finishes;                         // each level's finish line, by level

  engine::GameObject* track(const std::string& name) const;
};

// Builds into the scene being built (or the active one). Bad references in the data were
// refused when it was loaded; this only builds.
TrackSceneObjects BuildTrackScene(const TrackSet& set, const TrackBuildOptions& options = {});
// Makes the road and terrain pieces of every course of `set` in `store` ahead of a build.
void PrepareTrackPieces(const TrackSet& set, TrackMeshStore& store);

// Tags and layers the race code relies on.
inline constexpr const char* kWaypointTag = "AIPoint";
inline constexpr const char* kRoadVolumeTag = "roads";
inline constexpr const char* kDeadlyTag = "gameover";
inline constexpr int kTriggerLayer = 2;  // ray casts pass through the race's trigger volumes
// The road and the ground. The riders' kick zones and kick receivers (on the trigger layer)
// never meet it: no one listening to them cares about the ground, and they ride just above it,
// so testing them against its triangles every physics step only ever answered no.
inline constexpr int kGroundLayer = 11;

}  // namespace game
