#pragma once
// The pieces of the race scene as its builders hand them to each other: the controller whose
// fields they fill and the objects the other race components are attached to.
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "scenes/track_builder.h"

namespace game {

class play;

// Metres across a bike's kick receiver; the rivals' kick zones reach as far as their boots
// can meet one.
inline constexpr float kReceiverWidth = 0.8f;
// Metres across a bike's body collider (the part tagged for the rivals' zones to see).
inline constexpr float kBikeBodyWidth = 0.5f;

// Map markers ("Icon") are drawn by the mini-map cameras only.
inline constexpr int kMapIconLayer = 8;

struct RaceSceneParts {
  play* controller = nullptr;
  TrackSceneObjects track;

  engine::GameObject* mainCamera = nullptr;
  engine::GameObject* introCameras = nullptr;  // three children, the first one shown
  engine::GameObject* countdown = nullptr;     // "321"

  engine::Transform* canvas = nullptr;
  engine::GameObject* controls = nullptr;       // "ControllerButtons"
  std::vector<engine::GameObject*> kickButtons; // left and right for bikes 1, 2, 3, in pairs
  engine::GameObject* positions = nullptr;      // "Positions": child k shows place k + 1
  engine::GameObject* wrongWayText = nullptr;
  engine::GameObject* raceTimerLabel = nullptr; // the 50-second count
  engine::GameObject* raceTimerPanel = nullptr; // shown for its last five seconds
  engine::GameObject* rateUsPopup = nullptr;    // the rate-us prompt of the race scene
  engine::GameObject* skipOffer = nullptr;      // the skip-level offer panel
  engine::GameObject* noNetPanel = nullptr;     // its no-network panel
  std::vector<engine::GameObject*> speedometers;  // the bike display (speed, gear, revs, shift bar)
  // Per rideable bike, in the order of the controller's `bikes`.
  std::vector<engine::GameObject*> handlebars;    // turns with the steering buttons
  std::vector<engine::GameObject*> exhausts;      // a particle emitter behind the bike
};

// The finish lines and their markers; built before anything else carries an "Icon".
void BuildRaceFinishLines(RaceSceneParts& parts);
// The tracks, routes, brake zones, start points and level objects from the track files.
void BuildRaceWorld(RaceSceneParts& parts);
// The four rideable bikes with their riders and the three rivals.
void BuildRaceBikes(RaceSceneParts& parts);
// The bike of the table (1 to 4) rival `rival` (0 to 2) rides on this level.
int RivalBikeNumber(int level, size_t rival);
// How sharp a racer the rivals are on this level, 0 to 1.
float RivalSkill(int level);
// The race camera, the intro cameras and the countdown.
void BuildRaceCameras(RaceSceneParts& parts);
// The cameras behind the result panels (after the interface, whose panels show them).
void BuildResultCameras(RaceSceneParts& parts);
// The canvas: HUD, driving controls, panels and their buttons.
void BuildRaceInterface(RaceSceneParts& parts);
// The race music, click, warning, win and lose sounds.
void BuildRaceSounds(RaceSceneParts& parts);
// Speed streaks, the widening view, and the flash when a rider goes down.
void BuildRaceFeel(RaceSceneParts& parts);

// Names with a number, built by appending (GCC 12 warns falsely on "x" + string).
inline std::string RaceNumbered(const char* prefix, size_t n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

}  // namespace game
