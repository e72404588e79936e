// A rival rides a full lap of every route of every layout at every top speed the level table
// gives it, on the committed tracks: it must stay on the road and keep going. Each run prints
// the lap length and the lap time for the levels it stands for.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/audio/audio_listener.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/vehicle_controller.h"
#include "scenes/track_assets.h"
#include "track_drive.h"

namespace game {
namespace {

using engine::GameObject;

struct RouteRun {
  const char* route;
  const char* track;       // "" for the route no layout rides
  const char* brakeZones;
  int start;               // AIPOS entry
  float topSpeed;
  const char* levels;
  int watchLevel;          // a level whose finish lies part way round (-1: none)
  float motorTorque = 400; // the vehicle's, as the level leaves it
};

const RouteRun kRuns[] = {
    {"waypointsContainer", "track1", "B1", 0, 120, "0, 2", -1},
    {"waypointsContainer", "track1", "B1", 1, 200, "6, 8", -1},
    {"waypointsContainer", "track1", "B1", 2, 320, "12, 14", -1},
    {"waypointsContainer2", "track2", "B2", 3, 120, "1", -1},
    {"waypointsContainer2", "track2", "B2", 4, 200, "7", 7},
    {"waypointsContainer2", "track2", "B2", 5, 320, "13", 13},
    {"waypointsContainer4", "track4", "B4", 9, 160, "3", -1},
    {"waypointsContainer4", "track4", "B4", 10, 280, "9", 9},
    {"waypointsContainer5", "track5", "B5", 12, 160, "4", -1},
    {"waypointsContainer5", "track5", "B5", 13, 200, "10", -1},
    {"waypointsContainer8", "track6", "B5", 15, 160, "5", -1},
    {"waypointsContainer8", "track6", "B5", 16, 280, "11", -1},
    // A rival tuned up at the start of the race (more torque) on the fastest levels.
    {"waypointsContainer", "track1", "B1", 0, 320, "12, 14 (tuned)", -1, 624},
    {"waypointsContainer2", "track2", "B2", 3, 320, "13 (tuned)", 13, 624},
    // The route that is only shown rides too.
    {"waypointsContainer3", "", "", 6, 160, "none", -1},
};

class RivalLap : public testing::TrackSetSuite<RouteRun> {};

TEST_P(RivalLap, RidesAFullLapOnTheRoad) {
  ASSERT_TRUE(loaded_) << *error_;
  const RouteRun& run = GetParam();
  engine::AudioListener::Reset();
  const TrackRoute* route = set_->world.FindRoute(run.route);
  CourseGeometry course(*set_->world.FindCourse(route->course));
  GameObject* bike = nullptr;
  auto race = testing::MakeRaceWorld(*set_, run.track, run.route, run.brakeZones, [&](testing::RaceWorld& r) {
    bike = &testing::SpawnRival(set_->world.aiStarts.at(run.start), r.objects.routes.at(run.route), run.topSpeed);
    bike->GetComponent<engine::VehicleController>()->motorTorque = run.motorTorque;
  });
  float watch = -1;
  if (run.watchLevel >= 0) watch = course.ProjectNear(set_->FindLevel(run.watchLevel)->finish.position, 20).station;
  testing::LapResult lap = testing::RideLap(race, *bike, course, 400, 8, watch);
  auto* ai = bike->GetComponent<engine::AIVehicleController>();
  std::printf("[ lap      ] %-20s %3.0f km/h, levels %-14s: %5.0f m in %6.1f s (fastest %3.0f km/h, closest to the edge "
              "%4.1f m)\n",
              run.route, run.topSpeed, run.levels, course.length(), lap.seconds, lap.topSpeed, -lap.worstLateral);
  EXPECT_TRUE(lap.completed) << lap.stall;
  EXPECT_LT(lap.worstLateral, 0.0f) << "off the road by " << lap.worstLateral << " m at station " << lap.worstAt;
  EXPECT_EQ(ai->lap(), 1);
  EXPECT_GT(ai->waypointsPassed(), 100);
  // "Well over 30 s": the rivals' finish line opens 30 s into the race.
  EXPECT_GT(lap.seconds, 45.0f);
  if (run.watchLevel >= 0) {
    // The rivals' line opens 30 s after the start step, 4.7 s before they are released: their
    // first pass of a finish part way round must come later, or it would not count.
    EXPECT_GT(lap.firstReached, 30.0f - 4.7f + 5.0f) << "level " << run.watchLevel;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, RivalLap, ::testing::ValuesIn(kRuns), [](const auto& info) {
  std::string n = std::string(info.param.route) + "_" + std::to_string(static_cast<int>(info.param.topSpeed));
  if (info.param.motorTorque != 400) n += "_tuned";
  return n;
});

}  // namespace
}  // namespace game
