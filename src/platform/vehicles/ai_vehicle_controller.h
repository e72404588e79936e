#pragma once
// The rivals' driver (vehicle AI package): follows a route of waypoints on the bike's
// VehicleController at up to `topSpeed`, slower where an active brake zone or the bend
// ahead says so, each rival in its own lane. It races the other bikes in `traffic`: it takes
// the inside of a bend, passes a slower bike ahead on the side with room (a gap clear of a
// kick), follows when there is none, and leans over to cover a faster bike closing from
// behind. Stuck (no progress along the route for `stuckSeconds`, the vehicle's own backing
// off having failed) it is put back on its lane at the last waypoint, as a player's reset
// would. It counts the waypoints it passes and the laps it completes (a lap ends on passing
// the route's last waypoint), and applies the player's "Sounds" setting to the global
// listener every frame.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class GameObject;
class Transform;
class VehicleController;
class WaypointContainer;

class AIVehicleController : public Component {
  ENGINE_COMPONENT(AIVehicleController)
 public:
  // The route: an object carrying a WaypointContainer. Changing it starts the count again.
  GameObject* route = nullptr;
  bool mayDrive = false;      // off: brakes and holds still
  float topSpeed = 200;       // km/h
  // Metres to the right of the route line this rival keeps to; NaN: the lane it stands in
  // when it first drives (within maxLaneOffset).
  float laneOffset = std::numeric_limits<float>::quiet_NaN();
  float maxLaneOffset = 3.5f;
  float cornering = 11.0f;    // m/s² of cornering it allows itself in the bend ahead
  float braking = 8.0f;       // m/s² it plans to brake with
  // How sharp a racer it is, 0 to 1: a forgiving rival (0) corners at three quarters of
  // `cornering`, opens the throttle to 0.6 at most and never blocks; a sharp one (1) uses all
  // of it. Its top speed is `topSpeed` whatever its skill.
  float skill = 1.0f;
  std::vector<GameObject*> traffic;  // the other bikes on the road (inactive ones are skipped)
  float passingGap = 2.8f;    // metres beside a bike it passes
  float stuckSeconds = 6.0f;  // without progress along the route before it is put back

  int waypointsPassed() const { return waypointsPassed_; }
  int lap() const { return lap_; }
  int targetWaypoint() const { return target_; }
  int resets() const { return resets_; }        // times it was put back on the route
  bool passing() const { return passing_; }     // moving out round a slower bike ahead
  float currentLane() const { return lane_; }
  // The speed it aims for this step (km/h), limits included.
  float targetSpeed() const { return targetSpeed_; }

  // Stops the bike's engine and the driving: the rival rolls to a halt.
  void StopEngine();
  // Forgets the progress along the route: the next step picks the waypoint ahead again.
  void ResetRoute();

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  WaypointContainer* Route();
  void PickStart(const WaypointContainer& r);
  void PassWaypoints(const WaypointContainer& r);
  Vector3 LanePoint(const WaypointContainer& r, int index) const;
  Vector3 AheadPoint(const WaypointContainer& r, float distance) const;
  float BendLimit(const WaypointContainer& r, float speed) const;
  // The lane it wants now (racing line and traffic) and the speed a bike it cannot pass
  // holds it to (m/s; very large when none).
  float PlanLane(const WaypointContainer& r, const Vector3& pos, const Vector3& heading, float v, float& follow);
  float RacingLineShift(const WaypointContainer& r, const Vector3& heading) const;
  void WatchProgress(const WaypointContainer& r, float dt);
  void PutBackOnRoute(const WaypointContainer& r);
  bool RoomAt(const Vector3& spot) const;

  VehicleController* vehicle_ = nullptr;
  GameObject* routeSeen_ = nullptr;
  bool started_ = false;
  int target_ = 0;
  int waypointsPassed_ = 0;
  int lap_ = 0;
  float lane_ = 0;
  float baseLane_ = 0;
  float targetSpeed_ = 0;
  bool passing_ = false;
  int passSide_ = 0;  // the side it passes on: -1 left, +1 right, 0 none picked
  int resets_ = 0;
  float watchBest_ = 0, watchFor_ = 0;  // best progress seen and seconds since it improved
  mutable std::vector<Vector3> lanePoints_;  // scratch for BendLimit: lane points from target_ on
  struct RoutePoint {
    const Transform* waypoint = nullptr;
    uint64_t serial = 0;  // its object's, so an object made where a removed one was is not taken for it
    uint64_t stamp = 0;   // its worldChangeStamp when these were read
    Vector3 position, right;
  };
  mutable std::vector<RoutePoint> routePoints_;  // by waypoint index
  // BendLimit's look at the bend from each waypoint on: the lane points it was worked out
  // from (this one, the next, two and four on), the lane they were taken in, the grip, and
  // what it gave.
  struct Bend {
    bool known = false;
    uint64_t routeEpoch = 0;  // bendRouteEpoch_ when the points were last checked
    float lane = 0;
    Vector3 a, next, b, c;
    float cornering = 0, skill = 0;
    bool bends = false;   // turns enough to limit the speed
    float allowed = 0;    // m/s through it
    float step = 0;       // metres on to the next lane point, flat
  };
  mutable std::vector<Bend> bends_;  // by waypoint index
  // The route as the bends were last looked at: while none of its waypoints has moved, a
  // bend taken in the same lane has the same points, so they need not be worked out again.
  struct RouteSeen {
    const Transform* container = nullptr;
    uint64_t serial = 0, treeStamp = 0, placeStamp = 0;
    bool operator==(const RouteSeen&) const = default;
  };
  mutable RouteSeen bendRoute_;
  mutable uint64_t bendRouteEpoch_ = 0;  // raised each time the route is seen changed
};

}  // namespace engine
