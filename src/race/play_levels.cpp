/*
 * Answers questions about a level from two constant tables and a few small rules. PlacementOf and
 * FinishOf turn a level number into a row, or null when it is out of range; race setup copies
 * those rows into the scene. The two tables are matched by index alone, so row n of both must
 * describe the same level. The rules that take a bare level number do no range check and give an
 * answer for every int. There is no mutable state, so calls may come in any order.
 */
#include "race/play_levels.h"

#include <cmath>

namespace game {

namespace {
using engine::Vector3;
using R = RouteField;
using B = BrakeZoneField;

// Level: track, player start, rival starts, route, extra route, brake zones, laps, top speed.
const LevelPlacement kPlacements[kLevelCount] = {
    {1, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 1, 120},     // 0
    {2, 1, {3, 4, 5}, R::waypointsContainer2, R::waypointsContainer2, B::B2, 1, 120},   // 1
    {3, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 1, 120},     // 2
    {4, 3, {9, 10, 11}, R::waypointsContainer4, R::waypointsContainer3, B::B4, 1, 160}, // 3
    {5, 4, {12, 13, 14}, R::waypointsContainer5, R::waypointsContainer3, B::B5, 1, 160},// 4
    {6, 5, {15, 16, 17}, R::waypointsContainer8, R::waypointsContainer3, B::B5, 1, 160},// 5
    {7, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 1, std::nullopt},  // 6
    {2, 1, {3, 4, 5}, R::waypointsContainer2, R::waypointsContainer2, B::B2, 2, 200},   // 7
    {3, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 2, 200},     // 8
    {4, 3, {9, 10, 11}, R::waypointsContainer4, R::waypointsContainer3, B::B4, 2, 280}, // 9
    {5, 4, {12, 13, 14}, R::waypointsContainer5, R::waypointsContainer3, B::B5, 2, 200},// 10
    {6, 5, {15, 16, 17}, R::waypointsContainer8, R::waypointsContainer3, B::B5, 2, 280},// 11
    {1, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 2, 320},     // 12
    {2, 1, {3, 4, 5}, R::waypointsContainer2, R::waypointsContainer2, B::B2, 2, 320},   // 13
    {3, 0, {0, 1, 2}, R::waypointsContainer, R::waypointsContainer, B::B1, 3, 320},     // 14
};

// Shared by levels 0, 2, 6, 8, 12 and 14, the ones that start from player start 0; a change here
// moves the finish of all six.
constexpr Vector3 kCourseOneFinish{-1137.0f, 61.9f, 371.4f};
// Used by levels 7 and 13 only: level 1 runs on the same track but has its own finish in its row.
constexpr Vector3 kTrackTwoFinish{-3964.7f, 25.5f, 3015.1f};
constexpr Vector3 kTrackFiveFinish{-5086.81f, 165.1f, 1698.4f};
constexpr Vector3 kTrackSixFinish{-1482.0f, 160.6f, 1975.8f};

// The row index is the level, in the same order as kPlacements. A table with too few rows would
// still compile and leave the rest zeroed, which means a finish at the origin and markers of zero
// size, so a new level needs a row in both tables.
const LevelFinish kFinishes[kLevelCount] = {
    {kCourseOneFinish, 95.48f, {48, 2.82f, 34.6f}, {48, 2.82f, 34.6f}},                    // 0
    {{-5115.0f, 48.9f, 3601.0f}, -10.86f, {150, 2.82f, 150}, {150, 2.82f, 150}},           // 1
    {kCourseOneFinish, 95.48f, {45, 2.82f, 45}, {45, 2.82f, 45}},                          // 2
    {{-3533.69f, 129.6f, 1811.0f}, -26.64f, {52, 2.82f, 52}, {52, 2.82f, 52}},             // 3
    {kTrackFiveFinish, 134.1f, {90, 2.82f, 90}, {90, 2.82f, 90}},                          // 4
    {kTrackSixFinish, 10.65f, {100, 2.82f, 107}, {100, 2.82f, 107}},                       // 5
    {kCourseOneFinish, 95.48f, {40, 2.82f, 48}, {48, 2.82f, 48}},                          // 6
    {kTrackTwoFinish, 199.83f, {150, 2.82f, 150}, {150, 2.82f, 150}},                      // 7
    {kCourseOneFinish, 95.48f, {45, 2.82f, 45}, {45, 2.82f, 45}},                          // 8
    {{-3203.4f, 137.2f, 1541.7f}, -97.93f, {52, 2.82f, 52}, {52, 2.82f, 52}},              // 9
    {kTrackFiveFinish, 134.1f, {90, 2.82f, 90}, {90, 2.82f, 90}},                          // 10
    {kTrackSixFinish, 10.65f, {100, 2.82f, 107}, {100, 2.82f, 107}},                       // 11
    {kCourseOneFinish, 95.48f, {48, 2.82f, 34.6f}, {48, 2.82f, 34.6f}},                    // 12
    {kTrackTwoFinish, 199.83f, {150, 2.82f, 150}, {150, 2.82f, 150}},                      // 13
    {kCourseOneFinish, 95.48f, {45, 2.82f, 45}, {45, 2.82f, 45}},                          // 14
};

// Guards both table lookups: 0 and 14 pass, -1 and 15 do not.
bool InRange(int level) { return level >= 0 && level < kLevelCount; }
}  // namespace

// Gives the field name that goes into the log when a route is missing. With no default case,
// compilers can warn when a new enumerator has no name here.
const char* RouteFieldName(RouteField r) {
  switch (r) {
    case R::waypointsContainer: return "waypointsContainer";
    case R::waypointsContainer2: return "waypointsContainer2";
    case R::waypointsContainer3: return "waypointsContainer3";
    case R::waypointsContainer4: return "waypointsContainer4";
    case R::waypointsContainer5: return "waypointsContainer5";
    case R::waypointsContainer8: return "waypointsContainer8";
  }
  // Reached only by a value that matches no enumerator, for example after a cast.
  return "?";
}

const char* BrakeZoneFieldName(BrakeZoneField b) {
  switch (b) {
    case B::B1: return "B1";
    case B::B2: return "B2";
    case B::B4: return "B4";
    case B::B5: return "B5";
  }
  return "?";
}

// The pointers refer to static tables: callers need a null check but never free them, and they
// stay valid for the whole run.
const LevelPlacement* PlacementOf(int level) { return InRange(level) ? &kPlacements[level] : nullptr; }
const LevelFinish* FinishOf(int level) { return InRange(level) ? &kFinishes[level] : nullptr; }

// A quaternion holds the sine and cosine of half the angle. For 90 degrees, 1.5708 radians, the
// half is 0.7854 and the result {0, 0.7071, 0, 0.7071}, which is of unit length as a rotation must
// be.
engine::Quaternion YawRotation(float radians) {
  return {0.0f, std::sin(radians * 0.5f), 0.0f, std::cos(radians * 0.5f)};
}

// The step lies between levels 6 and 7: 6 pays 100, 7 pays 200.
int CoinReward(int level) { return level <= 6 ? 100 : 200; }

// Levels 0 to 4 give caption 0, 5 to 9 caption 1, 11 and up caption 2. The tests run in rising
// order, and level 10 must be caught before the final return.
std::optional<int> StartCaptionIndex(int level) {
  if (level <= 4) return 0;
  if (level <= 9) return 1;
  if (level == 10) return std::nullopt;
  return 2;
}

// Start uses this as the delay for LevelBarriers, so the time runs from scene start, not from the
// moment the controls appear.
float BarrierSeconds(int level) { return level == 10 || level == 11 ? 50.0f : 35.0f; }

// Goes by level, not by track: level 9 runs on track 4 as level 3 does, yet hides the gate.
bool ShowsFinishGate(int level) { return level == 1 || level == 3; }

// These are the three levels that kPlacements lays on track 2.
bool UsesLargeFinishMarker(int level) { return level == 1 || level == 7 || level == 13; }

}  // namespace game
