#pragma once
// Riding the committed tracks headless: a small race world with one track switched on and a
// bike on it, and a lap watcher that follows the bike along its course.
#include <functional>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "scenes/track_assets.h"
#include "scenes/track_builder.h"
#include "scenes/track_geometry.h"

namespace game::testing {

struct RaceWorld {
  std::unique_ptr<engine::World> world;
  TrackSceneObjects objects;
  const TrackSet* set = nullptr;
};

// A world with `track` and its route and brake zones switched on; `extra` adds objects (the
// bike) to the scene while it is being built.
RaceWorld MakeRaceWorld(const TrackSet& set, const std::string& track, const std::string& route,
                        const std::string& brakeZones, const std::function<void(RaceWorld&)>& extra);

// A rival bike (rigid body, chassis box, VehicleController, AIVehicleController) on a start point.
engine::GameObject& SpawnRival(const TrackPose& start, engine::GameObject* route, float topSpeed);
// The player's bike (rigid body, chassis box, BikeController) on a start point.
engine::GameObject& SpawnPlayerBike(const TrackPose& start);

struct LapResult {
  bool completed = false;
  float seconds = 0;          // from the first frame to the lap's end
  float worstLateral = 0;     // metres beyond the road edge at the worst moment (negative: always on it)
  float worstAt = -1;         // station of that moment
  std::string stall;          // what went wrong, if it stopped making progress
  float firstReached = -1;    // seconds when the bike first passed `watchStation`, if given
  float topSpeed = 0;         // km/h, the fastest it went
};

// Runs frames until the bike has ridden once round `course` from where it stands (its
// station climbing past the lap), or `timeout` seconds pass, or it makes no progress for
// `stallSeconds`.
LapResult RideLap(RaceWorld& race, engine::GameObject& bike, const CourseGeometry& course, float timeout,
                  float stallSeconds = 8, float watchStation = -1);

// A suite of cases over the committed track set, loaded once for the whole suite.
template <typename Param>
class TrackSetSuite : public ::testing::TestWithParam<Param> {
 protected:
  static void SetUpTestSuite() {
    set_ = new TrackSet;
    error_ = new std::string;
    loaded_ = LoadTrackSet(TrackAssetDirectory(), *set_, *error_);
  }
  static void TearDownTestSuite() {
    delete set_;
    delete error_;
    set_ = nullptr;
    error_ = nullptr;
  }
  static inline TrackSet* set_ = nullptr;
  static inline bool loaded_ = false;
  static inline std::string* error_ = nullptr;
};

}  // namespace game::testing
