/*
 * Sets up a race on one track without graphics and measures how a bike gets round it.
 * MakeRaceWorld builds the scene, and its callback is the place to spawn a rival or player bike.
 * RideLap then steps the world frame by frame and projects the bike onto the course, adding up the
 * distance gained until a lap, a stall or the timeout ends the run.
 */
#include "track_drive.h"

#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_body.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game::testing {

using engine::GameObject;
using engine::Vector3;

RaceWorld MakeRaceWorld(const TrackSet& set, const std::string& track, const std::string& route,
                        const std::string& brakeZones, const std::function<void(RaceWorld&)>& extra) {
  RaceWorld r;
  r.world = std::make_unique<engine::World>();
  r.set = &set;
  r.world->BuildScene("race", [&](engine::Scene&) {
    TrackBuildOptions opt;
    opt.visuals = false;
    opt.scenery = false;
    opt.onlyTracks = {track};
    r.objects = BuildTrackScene(set, opt);
    if (GameObject* t = r.objects.track(track)) t->SetActive(true);
    if (!route.empty()) r.objects.routes.at(route)->SetActive(true);
    if (!brakeZones.empty()) r.objects.brakeZones.at(brakeZones)->SetActive(true);
    // Runs last, so the callback finds the objects filled in and the track, route and brake zones
    // already on.
    if (extra) extra(r);
  });
  return r;
}

namespace {
GameObject& Bike(const std::string& name, const TrackPose& start) {
  GameObject& bike = GameObject::Create(name);
  bike.transform().SetPosition(start.position + Vector3{0, 0.3f, 0});
  bike.transform().SetRotation(engine::Quaternion::Euler(0, start.yaw, 0));
  engine::AddBikeBody(bike);
  return bike;
}
}  // namespace

GameObject& SpawnRival(const TrackPose& start, GameObject* route, float topSpeed) {
  GameObject& bike = Bike("Rival", start);
  bike.AddComponent<engine::VehicleController>();
  auto& ai = bike.AddComponent<engine::AIVehicleController>();
  ai.route = route;
  ai.topSpeed = topSpeed;
  ai.mayDrive = true;
  return bike;
}

GameObject& SpawnPlayerBike(const TrackPose& start) {
  GameObject& bike = Bike("Player", start);
  bike.AddComponent<engine::BikeController>();
  return bike;
}

LapResult RideLap(RaceWorld& race, GameObject& bike, const CourseGeometry& course, float timeout, float stallSeconds,
                  float watchStation) {
  LapResult out;
  // Starts far below any real value so that the first frame replaces it; starting from 0 would
  // hide how far inside the edge a clean lap stayed.
  out.worstLateral = -1e9f;
  RoadProjection start = course.ProjectNear(bike.transform().position(), 15);
  float last = start.station, progress = 0, bestProgress = 0, bestAt = 0;
  float watchFrom = watchStation >= 0 ? course.Ahead(start.station, watchStation) : -1;
  double t0 = engine::Time::time;
  while (engine::Time::time - t0 < timeout) {
    race.world->RunFrames(1);
    float now = static_cast<float>(engine::Time::time - t0);
    Vector3 p = bike.transform().position();
    // The lookup by height comes first because, where a road crosses itself, the other level may
    // be just as near in plan. If it finds no segment, the whole course is searched.
    RoadProjection r = course.ProjectNear(p, 15, 80);
    if (r.segment < 0) r = course.Project(p);
    float step = course.Wrap(r.station - last);
    // On a 1000 m lap, going from station 990 to 5 wraps to a step of 15. Rolling back from 5 to
    // 990 wraps to 985, more than half a lap, and becomes -15.
    if (step > course.length() / 2) step -= course.length();
    progress += step;
    last = r.station;
    if (auto* body = bike.GetComponent<engine::Rigidbody>())
      out.topSpeed = std::max(out.topSpeed, body->velocity().magnitude() * 3.6f);
    // On a 12 m road a lateral of 7 gives 1 m beyond the edge, and a lateral of 2 gives -4.
    float off = std::fabs(r.lateral) - r.width / 2;
    if (off > out.worstLateral) out.worstLateral = off, out.worstAt = r.station;
    if (watchFrom >= 0 && out.firstReached < 0 && progress >= watchFrom) out.firstReached = now;
    // Only a gain of more than 5 m restarts the stall clock, so rocking on the spot doesn't count
    // as progress.
    if (progress > bestProgress + 5) bestProgress = progress, bestAt = now;
    if (progress >= course.length()) {
      out.completed = true;
      out.seconds = now;
      return out;
    }
    if (now - bestAt > stallSeconds) {
      out.stall = "no progress for " + std::to_string(stallSeconds) + " s at station " + std::to_string(r.station) +
                  " (lateral " + std::to_string(r.lateral) + ")";
      return out;
    }
  }
  out.stall = "lap not done in time";
  return out;
}

}  // namespace game::testing
