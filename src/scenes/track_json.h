#pragma once
// Reading and writing the track files. The files are outside input: every reader checks
// types, counts, ranges and references and reports the first problem as one line naming
// the file part ("courses[2].points[17]: expected [x, y, z, width, bank]"); it never throws
// and never leaves a half-read result behind.
//
// Files (assets/tracks/):
//   world.json   {"format": "bikerace-world", "version": 1, terrain, courses, routes,
//                 brakeZones, playerStarts, aiStarts}
//   trackN.json  {"format": "bikerace-track", "version": 1, name, course, theme, mapCamera,
//                 obstacles, gameover, scenery}
//   levels.json  {"format": "bikerace-levels", "version": 1, levels: [...]}
// assets/tracks/README.md describes every field.
#include <string>
#include <string_view>
#include <vector>

#include "scenes/track_data.h"

namespace game {

bool ParseTrackWorld(std::string_view text, TrackWorld& out, std::string& error);
bool ParseTrackLayout(std::string_view text, TrackLayout& out, std::string& error);
bool ParseTrackLevels(std::string_view text, std::vector<TrackLevel>& out, std::string& error);

// Checks what no single file can: each layout's course exists, each route's course exists,
// each level names a known track and appears once. The first problem goes to `error`.
bool ValidateTrackSet(const TrackSet& set, std::string& error);

// Numbers are written rounded to centimetres (and hundredths of a degree).
std::string WriteTrackWorld(const TrackWorld& world);
std::string WriteTrackLayout(const TrackLayout& layout);
std::string WriteTrackLevels(const std::vector<TrackLevel>& levels);

}  // namespace game
