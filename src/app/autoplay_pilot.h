#pragma once
// The autopilot's riding: which of the four driving buttons a player would hold, from where
// the bike is, where it points, how fast it goes and the route ahead. It aims at a point
// on the route a little ahead (further at speed), asks for as much steering as the turn
// needs, and lets off or brakes so the bends ahead can be taken at a speed the tyres hold.
// A bike that stalls is got going again by StallRecovery (backing off, then a reset). The next gate the race wants crossed (a checkpoint, the finish line) is
// aimed through rather than past, so a bike thrown off the road beside a gate rides back
// through it instead of cutting past it, and turns round for one it left behind.
// A rival in its path is passed a little wide, out of reach of the rival's kick, and a rival
// alongside within a leg's reach gets kicked, as a player would, before it kicks.
// No engine objects here: the session feeds it what it sees.
#include <utility>
#include <vector>

#include "platform/core/math.h"
#include "app/autoplay_obstacles.h"
#include "app/autoplay_recovery.h"
#include "platform/vehicles/bike_chassis.h"

namespace app {

struct PilotView {
  engine::Vector3 position;
  engine::Vector3 forward;   // the bike's heading
  engine::Vector3 up;
  float speed = 0;           // m/s along the heading, negative backwards
  float steeringNow = 0;     // what the bike is given now, -1..1
  float leftValue = 0;       // the steering buttons' current values, 0..1
  float rightValue = 0;
  float dt = 1.0f / 60;      // seconds since the last look
  bool hasGate = false;      // the race wants `gate` crossed next
  engine::Vector3 gate;      // the gate's centre
  std::vector<engine::Vector3> rivals;  // where the rival bikes are
  std::vector<engine::Vector3> rivalVelocities;  // how they move (m/s), same order; none: as the bike does
  bool riderDown = false;    // the rider is off the bike, waiting to be put back on
};

struct PilotButtons {
  bool gas = false;
  bool brake = false;
  bool left = false;
  bool right = false;
  bool reset = false;        // tap the reset button
  bool kickLeft = false;     // tap a kick button
  bool kickRight = false;
  bool operator==(const PilotButtons&) const = default;
};

struct PilotSettings {
  float cornerGrip = 11.0f;   // m/s² of cornering it plans to take a bend with
  float braking = 7.0f;       // m/s² it plans to brake with
  float minLookAhead = 7.0f;  // metres
  float lookAheadTime = 0.6f; // seconds of travel
  float maxLookAhead = 32.0f;
  float gateRange = 60.0f;    // metres: a gate this near is aimed at rather than looked past
  float insideGate = 3.0f;    // metres from its centre: through it, look past it again
  float steerGain = 1.4f;
  // Off the road (this far from the route's line) it comes back gently: slow enough that
  // running into the bank does not throw the rider, and aiming far ahead so it climbs back
  // at a shallow angle.
  float offRoadDistance = 10.0f;
  float offRoadSpeed = 42.0f / 3.6f;
  float offRoadLook = 30.0f;
  float obstacleClearance = 1.0f;  // metres it keeps between its path and a prop
  float widestSwing = 16.0f;       // metres beside its aim it looks for a way round a prop
  float nearSwingDistance = 8.0f;  // metres out it looks again when the far aim finds no way round
  float blockedSpeed = 38.0f / 3.6f;  // m/s with no way round in sight: slow enough not to be thrown off
  RecoverySettings recovery;
  float passingGap = 3.0f;      // metres to the side it passes a rival at, clear of its kick
  float passingLook = 35.0f;    // metres ahead a rival in its path is passed wide
  // A kick lands when the boot, swinging out from the peg, meets a rival's receiver during
  // the kick: the receiver must come up to the boot while the leg is out, or the boot must
  // swing into one already level with it (which needs room beside the bike).
  float kickReachSide = 1.55f;  // metres beside the bike (centre to centre) the boot reaches
  float kickSwingRoom = 0.75f;  // metres: a rival level and nearer than this is already at the boot
  float kickReachAhead = 0.9f;  // metres ahead or behind where boot and receiver meet
  float kickLead = 0.35f;       // seconds of the kick the leg is out for a rival closing in
  float kickEvery = 0.62f;       // seconds between kicks
};

class Autopilot {
 public:
  Autopilot(const std::vector<engine::Vector3>& route, const engine::BikeChassisSettings& chassis,
            PilotSettings settings = {});

  // The props along the course, fixed for the race.
  void SetObstacles(std::vector<PilotObstacle> obstacles) { obstacles_ = ObstacleMap(std::move(obstacles)); }
  // The buttons to hold after this look at the bike.
  PilotButtons Decide(const PilotView& view);

  int waypoint() const { return index_; }  // the route point the bike is at
  float allowedSpeed() const { return allowed_; }
  float wantedSteering() const { return wantedSteer_; }
  bool backingOff() const { return recovery_.backingOff(); }
  int stalls() const { return recovery_.stalls(); }
  bool pathBlocked() const { return blocked_; }
  float offLine() const { return offLine_; }     // metres from the route's line  // no way round the prop ahead was found

  // The route point `metres` ahead of where the bike is on the route.
  engine::Vector3 Ahead(float metres) const;
  // Where it steers for: the route ahead, or the gate when that comes first.
  engine::Vector3 AimPoint(const PilotView& view, float look) const;
  // Turn of the route at point i, in radians per metre.
  float CurvatureAt(int i) const;

 private:
  int Wrap(int i) const;
  void Track(const engine::Vector3& position);
  float DistanceFromLine(const engine::Vector3& position) const;
  int Nearest(const engine::Vector3& position) const;  // the route point nearest, anywhere
  float AllowedSpeed(float speed) const;
  float WantedSteering(const PilotView& view);
  static void SteerWith(float wanted, const PilotView& view, PilotButtons& out);
  void KickAlongside(const PilotView& view, PilotButtons& out);
  // How far to the right (negative: left) of its line it rides to pass the rivals ahead.
  float PassingShift(const PilotView& view) const;

  std::vector<engine::Vector3> route_;
  engine::Vector3 lastPosition_;
  std::vector<float> curvature_;
  // Per route point, fixed with the route and the settings: the speed its bend allows and the
  // flat length of the leg on to the next point (AllowedSpeed adds them up every look).
  std::vector<float> cornerSpeed_, legLength_;
  engine::BikeChassis chassis_;
  PilotSettings settings_;
  int index_ = -1;
  int gateIndex_ = -1;        // the route point nearest the gate
  engine::Vector3 lastGate_;
  float allowed_ = 0;
  float wantedSteer_ = 0;
  StallRecovery recovery_;
  ObstacleMap obstacles_;
  int avoidSide_ = 0;
  float offLine_ = 0;
  bool blocked_ = false;
  float sinceKick_ = 1e9f;
};

}  // namespace app
