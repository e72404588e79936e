// A scripted rider on the player's bike controller: throttle held open, steering toward the
// next waypoint of the layout's route. It must get round every layout.
#include <gtest/gtest.h>

#include <cstdio>

#include "platform/audio/audio_listener.h"
#include "platform/core/class_info.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/waypoint_container.h"
#include "scenes/track_assets.h"
#include "scenes/track_mesh.h"
#include "track_drive.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vector3;

// Holds the throttle open and steers at the waypoint after the next one.
class ScriptedRider : public engine::Component {
  ENGINE_COMPONENT(ScriptedRider)
 public:
  // Not owned. It must be set before the first physics step, because FixedUpdate uses it without a
  // null check.
  engine::WaypointContainer* route = nullptr;
  // -1 means no waypoint is chosen yet. The first physics step picks one from where the bike then
  // stands, so the rider works from any start place.
  int next = -1;

  void FixedUpdate() override {
    auto* bike = gameObject().GetComponent<engine::BikeController>();
    const auto& w = route->waypoints();
    int n = static_cast<int>(w.size());
    Vector3 p = transform().position();
    // A waypoint counts as ahead when the vector to it points along its own forward, so one the
    // bike has already passed is not taken even if it is the closest.
    if (next < 0) {  // the nearest waypoint ahead
      float best = 1e30f;
      for (int i = 0; i < n; ++i) {
        Vector3 d = w[i]->position() - p;
        if (Vector3::Dot(d, w[i]->forward()) > 0 && d.magnitude() < best) best = d.magnitude(), next = i;
      }
    }
    while (Vector3::Dot(p - w[next]->position(), w[next]->forward()) > 0) next = (next + 1) % n;
    // Aiming one waypoint further makes the bike turn in before it reaches the next one. The
    // modulo carries the route over from its last waypoint to its first.
    Vector3 to = w[(next + 1) % n]->position() - p;
    Vector3 f = transform().forward();
    // The signed angle on the ground from the bike's heading to the target; height is left out.
    // Facing +z with the target at (1, 1) in x and z gives atan2(1, 1), or +45 degrees, so
    // positive is toward +x.
    float angle = std::atan2(f.z * to.x - f.x * to.z, f.x * to.x + f.z * to.z) * engine::kRad2Deg;
    bike->throttle = 1;
    // Steering grows with the angle and is full from 20 degrees on: 5 degrees gives 0.25, 45
    // degrees gives 2.25 and is clamped to 1.
    bike->steering = std::clamp(angle / 20.0f, -1.0f, 1.0f);
  }
};

const engine::ClassInfo& ScriptedRider::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<ScriptedRider>("ScriptedRider");
  return info;
}

struct PlayerRun {
  const char* track;
  const char* route;
  int start;  // PlayerPos entry
};

const PlayerRun kLayouts[] = {
    {"track1", "waypointsContainer", 0},  {"track2", "waypointsContainer2", 1}, {"track3", "waypointsContainer", 0},
    {"track4", "waypointsContainer4", 3}, {"track5", "waypointsContainer5", 4}, {"track6", "waypointsContainer8", 5},
    {"track7", "waypointsContainer", 0},
};

class PlayerLap : public testing::TrackSetSuite<PlayerRun> {};

TEST_P(PlayerLap, ThrottleOpenAndSteeringAtTheWaypointsGetsRound) {
  ASSERT_TRUE(loaded_) << *error_;
  const PlayerRun& run = GetParam();
  engine::AudioListener::Reset();
  CourseGeometry course(*set_->world.FindCourse(set_->FindTrack(run.track)->course));
  GameObject* bike = nullptr;
  auto race = testing::MakeRaceWorld(*set_, run.track, run.route, "", [&](testing::RaceWorld& r) {
    bike = &testing::SpawnPlayerBike(set_->world.playerStarts.at(run.start));
    // The routes belong to the race world being set up, so the rider can only be given its route
    // inside this callback.
    bike->AddComponent<ScriptedRider>().route = r.objects.routes.at(run.route)->GetComponent<engine::WaypointContainer>();
  });
  testing::LapResult lap = testing::RideLap(race, *bike, course, 400, 10);
  std::printf("[ lap      ] %s on the bike: %5.0f m in %6.1f s (fastest %3.0f km/h, worst %+.1f m beyond the edge at %.0f)\n",
              run.track, course.length(), lap.seconds, lap.topSpeed, lap.worstLateral, lap.worstAt);
  EXPECT_TRUE(lap.completed) << lap.stall;
  // worstLateral is metres beyond the road's edge, negative while on the road. The player may use
  // the shoulder; the rivals' test demands less than 0.
  EXPECT_LT(lap.worstLateral, kRoadShoulder) << "ran off the road at station " << lap.worstAt;
  EXPECT_FALSE(bike->GetComponent<engine::BikeController>()->crashed);
}

INSTANTIATE_TEST_SUITE_P(EveryLayout, PlayerLap, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return std::string(info.param.track); });

}  // namespace
}  // namespace game
