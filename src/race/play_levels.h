#pragma once
// The fifteen levels as data: where each race is laid, which route and brake zones the
// rivals follow, laps, rival top speed, finish line and map markers, and the coin reward.
#include <array>
#include <optional>

#include "platform/core/math.h"

namespace game {

inline constexpr int kLevelCount = 15;
inline constexpr int kLastLevel = kLevelCount - 1;

// The race controller's route and brake-zone containers, by field.
enum class RouteField { waypointsContainer, waypointsContainer2, waypointsContainer3, waypointsContainer4,
                        waypointsContainer5, waypointsContainer8 };
enum class BrakeZoneField { B1, B2, B4, B5 };
const char* RouteFieldName(RouteField r);
const char* BrakeZoneFieldName(BrakeZoneField b);

struct LevelPlacement {
  int track;                      // 1..7: track1 ... track7
  int playerStart;                // index into PlayerPos
  std::array<int, 3> rivalStarts; // indexes into AIPOS, for aiBikes 0, 1, 2
  RouteField rivalRoute;
  RouteField extraRoute;          // shown at start
  BrakeZoneField brakeZones;
  int laps;
  std::optional<int> rivalTopSpeed;  // none: the controller keeps its own value
};

struct LevelFinish {
  engine::Vector3 position;       // local position of both finish lines
  float yawDegrees;
  engine::Vector3 playerMarker;   // local scale of the player's bike "Icon"
  engine::Vector3 rivalMarker;    // and of each rival's
};

// Null outside 0..14.
const LevelPlacement* PlacementOf(int level);
const LevelFinish* FinishOf(int level);

// Degrees to radians with the 32-bit factor the finish table and the bike levelling use.
inline constexpr float kDegreesToRadians = 0.017453292f;
inline float YawRadians(float degrees) { return degrees * kDegreesToRadians; }
// A rotation about the vertical axis only.
engine::Quaternion YawRotation(float radians);

// Coins paid for winning the level.
int CoinReward(int level);
// Which StartLevel caption a level shows; none for level 10 (its caption is left as it is).
std::optional<int> StartCaptionIndex(int level);
// The obstacles of levels 10 and 11 stay longer.
float BarrierSeconds(int level);
// Levels 1 and 3 show the finish gate model; the others hide it.
bool ShowsFinishGate(int level);
// Levels 1, 7 and 13 use the large finish markers.
bool UsesLargeFinishMarker(int level);

}  // namespace game
