/*
 * Reads the track files from disk into one checked TrackSet and keeps it, with its mesh store, for
 * the rest of the process. TrackAssets makes a single load attempt and remembers the outcome,
 * whether a set or an error text. LoadTrackSet does the work in order: world, levels, seven
 * layouts, then the checks on the whole. Failures travel as a false result with a message that
 * names the path.
 */
#include "scenes/track_assets.h"

#include <cstdlib>
#include <fstream>

#include "platform/core/log.h"
#include "scenes/track_json.h"
#include "scenes/track_mesh_store.h"

#ifndef BIKERACE_ASSET_DIR
#define BIKERACE_ASSET_DIR "assets"
#endif

namespace game {
namespace {

// 64 MiB, or 67,108,864 bytes; a file of exactly this size is still accepted.
constexpr std::streamoff kMaxFileBytes = 64 << 20;

bool ReadFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  // The comma operator stores the message first and then returns false; the other failure returns
  // here use the same form.
  if (!f) return error = path + ": cannot open", false;
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  // tellg gives -1 on failure, so this must come before the cast to size_t below.
  if (size < 0) return error = path + ": cannot read", false;
  if (size > kMaxFileBytes) return error = path + ": file too large", false;
  f.seekg(0);
  text.assign(static_cast<size_t>(size), '\0');
  if (!f.read(text.data(), size)) return error = path + ": cannot read", false;
  return true;
}

struct Cache {
  // Tells "not loaded yet" apart from "failed", since `set` is null in both cases.
  bool tried = false;
  std::shared_ptr<const TrackSet> set;
  std::string error;
  TrackMeshStore meshes;  // of `set`, which never changes once loaded
};

Cache& TheCache() {
  static Cache c;
  return c;
}

}  // namespace

std::string TrackAssetDirectory() {
  // The environment variable wins over the built-in directory, but an empty value counts as unset.
  if (const char* env = std::getenv("BIKERACE_ASSETS"); env && *env) return std::string(env) + "/tracks";
  return std::string(BIKERACE_ASSET_DIR) + "/tracks";
}

bool LoadTrackSet(const std::string& directory, TrackSet& out, std::string& error) {
  // Everything is parsed into a local set and moved to `out` only after the last check, so a
  // failed load leaves the caller's set as it was.
  TrackSet set;
  std::string text, why;
  auto read = [&](const std::string& name, auto parse) {
    std::string path = directory + "/" + name;
    if (!ReadFile(path, text, error)) return false;
    if (!parse(text, why)) return error = path + ": " + why, false;
    return true;
  };
  if (!read("world.json", [&](const std::string& t, std::string& e) { return ParseTrackWorld(t, set.world, e); }))
    return false;
  if (!read("levels.json", [&](const std::string& t, std::string& e) { return ParseTrackLevels(t, set.levels, e); }))
    return false;
  for (int i = 1; i <= 7; ++i) {
    TrackLayout layout;
    std::string name = "track" + std::to_string(i) + ".json";
    if (!read(name, [&](const std::string& t, std::string& e) { return ParseTrackLayout(t, layout, e); })) return false;
    std::string expected = "track" + std::to_string(i);
    // Tracks are looked up by the name inside the file, so track3.json must call itself "track3".
    if (layout.name != expected)
      return error = directory + "/" + name + ": names itself \"" + layout.name + "\", not \"" + expected + "\"", false;
    set.tracks.push_back(std::move(layout));
  }
  if (!ValidateTrackSet(set, why) || !CheckRaceRequirements(set, why)) return error = directory + ": " + why, false;
  out = std::move(set);
  error.clear();
  return true;
}

// Checks that the names, level numbers and minimum counts listed here are present, and stops at
// the first one lacking. Levels run from 0 to 14, fifteen in all.
bool CheckRaceRequirements(const TrackSet& set, std::string& error) {
  for (int i = 1; i <= 7; ++i)
    if (!set.FindTrack("track" + std::to_string(i))) return error = "no track named track" + std::to_string(i), false;
  for (int l = 0; l <= 14; ++l)
    if (!set.FindLevel(l)) return error = "no level " + std::to_string(l), false;
  for (const char* r : {"waypointsContainer", "waypointsContainer2", "waypointsContainer3", "waypointsContainer4",
                        "waypointsContainer5", "waypointsContainer8"})
    if (!set.world.FindRoute(r)) return error = std::string("no route named ") + r, false;
  for (const char* b : {"B1", "B2", "B4", "B5"})
    if (!set.world.FindBrakeZones(b)) return error = std::string("no brake zones named ") + b, false;
  if (set.world.playerStarts.size() < 6) return error = "fewer than 6 player start points", false;
  if (set.world.aiStarts.size() < 18) return error = "fewer than 18 rival start points", false;
  error.clear();
  return true;
}

std::shared_ptr<const TrackSet> TrackAssets() {
  Cache& c = TheCache();
  if (!c.tried) {
    // Set before loading, so a failure is not retried: later calls return null without reading the
    // files or logging again.
    c.tried = true;
    auto set = std::make_shared<TrackSet>();
    if (LoadTrackSet(TrackAssetDirectory(), *set, c.error)) {
      c.set = std::move(set);
    } else {
      engine::Debug::LogError("Tracks not loaded: " + c.error);
    }
  }
  return c.set;
}

TrackMeshStore& TrackAssetMeshes() { return TheCache().meshes; }

const std::string& TrackAssetsError() {
  // Makes sure the load has been attempted, so an empty text means success and not "not tried
  // yet".
  TrackAssets();
  return TheCache().error;
}

}  // namespace game
