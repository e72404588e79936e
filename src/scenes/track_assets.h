#pragma once
// Loading the track files from the assets folder, once per process.
#include <memory>
#include <string>

#include "scenes/track_data.h"

namespace game {

class TrackMeshStore;

// $BIKERACE_ASSETS/tracks when that is set, else the assets folder the game was built with.
std::string TrackAssetDirectory();

// Reads world.json, levels.json and track1.json ... track7.json from `directory` and checks
// them against each other and against what the race needs (CheckRaceRequirements). On
// failure `error` names the file and the problem and `out` is left as it was.
bool LoadTrackSet(const std::string& directory, TrackSet& out, std::string& error);

// What the race scene relies on: seven tracks named track1..track7, the fifteen levels 0..14,
// the six route containers and four brake-zone sets it names, six player and eighteen rival
// start points.
bool CheckRaceRequirements(const TrackSet& set, std::string& error);

// The game's track set, loaded from TrackAssetDirectory() on first use. Null when the files
// cannot be read; the reason is logged once and returned by TrackAssetsError().
std::shared_ptr<const TrackSet> TrackAssets();
const std::string& TrackAssetsError();

// The road and terrain pieces of TrackAssets(), kept for the process.
TrackMeshStore& TrackAssetMeshes();

}  // namespace game
