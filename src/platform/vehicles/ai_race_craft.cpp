// The rivals' racecraft: where on the road the AI vehicle controller rides (the racing line
// and the traffic round it), and its way back when it stops getting anywhere.
#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"

namespace engine {

namespace {

constexpr float kLineShift = 1.5f;      // metres toward the inside of a bend at most
constexpr float kLineLook = 6;          // waypoints ahead that make the bend
constexpr float kGentleRadius = 90.0f;  // metres: a bend this wide is ridden in lane
constexpr float kTightRadius = 25.0f;   // metres: a bend this tight gets the whole shift
constexpr float kRoadRoom = 1.5f;       // metres past the widest lane a pass may use
constexpr float kDefendBehind = 12.0f;  // metres: a bike closing from this near is covered
constexpr float kDefendFaster = 4.0f;   // m/s: a bike closing faster than this is let by
constexpr float kDefendShift = 0.8f;    // metres it leans over to cover a bike
constexpr float kHeldDrag = 10.0f;      // a body dragged harder than this is held in place
constexpr float kResetRoom = 4.0f;      // metres clear round the spot it is put back on

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

// Toward the inside of the bend ahead, by how much the route turns over the next waypoints.
float AIVehicleController::RacingLineShift(const WaypointContainer& r, const Vector3& heading) const {
  const auto& w = r.waypoints();
  const int n = static_cast<int>(w.size());
  Vector3 from = w[target_]->position();
  Vector3 to = w[(target_ + static_cast<int>(kLineLook)) % n]->position();
  Vector3 ahead = Flat(to - from);
  if (ahead.sqrMagnitude() < 1e-4f) return 0;
  float stretch = 0;
  for (int k = 0; k < static_cast<int>(kLineLook); ++k)
    stretch += Flat(w[(target_ + k + 1) % n]->position() - w[(target_ + k) % n]->position()).magnitude();
  ahead = ahead.normalized();
  const float sinTurn = heading.z * ahead.x - heading.x * ahead.z;  // positive: the road bends right
  const float cosTurn = Vector3::Dot(heading, ahead);
  const float turn = std::atan2(sinTurn, cosTurn);
  // Sweepers (radius above kGentleRadius) keep the lane; tighter bends pull it in, fully
  // from kTightRadius on, whatever the spacing of the waypoints.
  const float curvature = std::fabs(turn) / std::max(stretch, 1.0f);
  const float share = std::clamp((curvature - 1 / kGentleRadius) / (1 / kTightRadius - 1 / kGentleRadius), 0.0f, 1.0f);
  return (turn > 0 ? kLineShift : -kLineShift) * share;
}

float AIVehicleController::PlanLane(const WaypointContainer& r, const Vector3& pos, const Vector3& heading, float v,
                                     float& follow) {
  const float sharp = std::clamp(skill, 0.0f, 1.0f);
  const float road = maxLaneOffset + kRoadRoom;
  float want = std::clamp(baseLane_ + RacingLineShift(r, heading), -road, road);
  const Vector3 right{heading.z, 0, -heading.x};
  const float look = 10.0f + v * 1.2f;

  // The nearest bike in the way ahead (or alongside) that is no faster, and the nearest
  // faster one closing from behind.
  float blockAhead = 1e9f, blockSide = 0, blockSpeed = 0;
  float chaseBehind = 1e9f, chaseSide = 0;
  float besideSide = 0;  // the nearest bike level with it, closer than a passing gap
  for (GameObject* other : traffic) {
    if (!other || other == &gameObject() || !other->activeInHierarchy()) continue;
    const Vector3 rel = Flat(other->transform().position() - pos);
    const float ahead = Vector3::Dot(rel, heading), side = Vector3::Dot(rel, right);
    const auto* body = other->GetComponent<Rigidbody>();
    const float speed = body ? Vector3::Dot(body->velocity(), heading) : 0.0f;
    const float myLaneGap = std::fabs((lane_ + side) - want);
    if (ahead > -3.0f && ahead < look && myLaneGap < passingGap && std::fabs(side) < passingGap + 1 &&
        speed < v + 0.5f && ahead < blockAhead)
      blockAhead = ahead, blockSide = side, blockSpeed = speed;
    // A bike only a little faster is worth covering; a much faster one gets by anyway, and
    // leaning over into its path would only bring the two together.
    if (ahead < -2.0f && ahead > -kDefendBehind && speed > v + 1.0f && speed < v + kDefendFaster &&
        std::fabs(side) < passingGap / 2 && -ahead < chaseBehind)
      chaseBehind = -ahead, chaseSide = side;
    if (std::fabs(ahead) < 3.0f && std::fabs(side) < passingGap && (besideSide == 0 || std::fabs(side) < std::fabs(besideSide)))
      besideSide = side == 0 ? 0.01f : side;
  }

  passing_ = blockAhead < 1e8f;
  if (passing_) {
    // Round it on the side with room, the nearer one to where it wanted to be.
    const float otherLane = lane_ + blockSide;
    const float left = otherLane - passingGap, rightLane = otherLane + passingGap;
    const bool roomLeft = left >= -road, roomRight = rightLane <= road;
    // Once a side is picked it keeps to it while the pass lasts, so it does not weave.
    if (passSide_ == 0 && roomLeft && roomRight)
      passSide_ = std::fabs(left - lane_) < std::fabs(rightLane - lane_) ? -1 : 1;
    else if (passSide_ == 0 || (passSide_ < 0 && !roomLeft) || (passSide_ > 0 && !roomRight))
      passSide_ = roomLeft ? -1 : roomRight ? 1 : 0;
    if (passSide_ < 0) want = left;
    else if (passSide_ > 0) want = rightLane;
    else if (blockAhead > 0 && blockAhead < 10.0f) follow = std::max(blockSpeed, 0.0f);  // no room: wait behind it
  } else if (passSide_ = 0; besideSide != 0) {
    // Side by side: a gap's width apart, not rubbing elbows.
    want = std::clamp(lane_ + besideSide + (besideSide > 0 ? -passingGap : passingGap), -road, road);
  } else if (chaseBehind < 1e8f && sharp > 0.3f) {
    // Cover the line of the bike coming up, as far as its skill goes.
    want = std::clamp(want + std::clamp(chaseSide, -kDefendShift, kDefendShift) * sharp, -road, road);
  }
  return want;
}

// Progress is waypoints passed less the distance left to the next: it must grow by a few
// metres every `stuckSeconds`, whatever the vehicle's own backing off tries meanwhile.
void AIVehicleController::WatchProgress(const WaypointContainer& r, float dt) {
  // Held on the grid (the race holds its bikes with a heavy drag until the start) is not stuck.
  if (const auto* body = gameObject().GetComponent<Rigidbody>(); body && body->drag > kHeldDrag) {
    watchFor_ = -1;
    return;
  }
  const float progress =
      waypointsPassed_ * 1000.0f - (r.waypoints()[target_]->position() - transform().position()).magnitude();
  if (progress > watchBest_ + 3.0f || watchFor_ < 0) {
    watchBest_ = progress;
    watchFor_ = 0;
    return;
  }
  watchFor_ += dt;
  if (watchFor_ >= stuckSeconds && RoomAt(LanePoint(r, (target_ - 1 + r.count()) % r.count()))) PutBackOnRoute(r);
}

// No other bike within a bike's length of the spot: it is not put back into someone.
bool AIVehicleController::RoomAt(const Vector3& spot) const {
  for (const GameObject* other : traffic)
    if (other && other != &gameObject() && other->activeInHierarchy() &&
        Flat(other->transform().position() - spot).sqrMagnitude() < kResetRoom * kResetRoom)
      return false;
  return true;
}

void AIVehicleController::PutBackOnRoute(const WaypointContainer& r) {
  const int n = r.count();
  const int back = (target_ - 1 + n) % n;
  const Vector3 at = LanePoint(r, back);
  Vector3 facing = Flat(LanePoint(r, target_) - at);
  if (facing.sqrMagnitude() < 1e-4f) facing = Flat(r.waypoints()[back]->forward());
  const Quaternion heading = Quaternion::LookRotation(facing.normalized(), Vector3::up());
  if (auto* body = gameObject().GetComponent<Rigidbody>()) {
    body->SetPosition(at + Vector3{0, 0.3f, 0});
    body->SetRotation(heading);
    body->SetVelocity(Vector3::zero());
    body->SetAngularVelocity(Vector3::zero());
  } else {
    transform().SetPosition(at);
    transform().SetRotation(heading);
  }
  ++resets_;
  watchFor_ = -1;  // counting again from here
}

}  // namespace engine
