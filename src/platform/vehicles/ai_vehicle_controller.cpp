#include "platform/vehicles/ai_vehicle_controller.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/brake_zone.h"
#include "platform/vehicles/sounds_setting.h"
#include "platform/vehicles/vehicle_controller.h"
#include "platform/vehicles/waypoint_container.h"

namespace engine {

namespace {

constexpr float kPassRadius = 40.0f;     // a waypoint's plane counts only this close to it
constexpr float kLostDistance = 120.0f;  // farther from the next waypoint than this: find the route again

Vector3 Flat(Vector3 v) {
  v.y = 0;
  return v;
}

template <typename T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

Vector3 RightOf(const Transform& t) {
  Vector3 f = Flat(t.forward()).normalized();
  return {f.z, 0, -f.x};
}

}  // namespace

const ClassInfo& AIVehicleController::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<AIVehicleController>("AIVehicleController")
          .Op("StopEngine", &AIVehicleController::StopEngine)
          .Op("ResetRoute", &AIVehicleController::ResetRoute)
          .Field("route", &AIVehicleController::route)
          .Field("mayDrive", &AIVehicleController::mayDrive)
          .Field("topSpeed", &AIVehicleController::topSpeed)
          .Field("laneOffset", &AIVehicleController::laneOffset)
          .Field("maxLaneOffset", &AIVehicleController::maxLaneOffset)
          .Field("cornering", &AIVehicleController::cornering)
          .Field("braking", &AIVehicleController::braking)
          .Field("skill", &AIVehicleController::skill)
          .Field("passingGap", &AIVehicleController::passingGap)
          .Field("stuckSeconds", &AIVehicleController::stuckSeconds)
          .Property("resets", [](const AIVehicleController& c) { return std::to_string(c.resets()); })
          .Property("waypointsPassed", [](const AIVehicleController& c) { return std::to_string(c.waypointsPassed()); })
          .Property("lap", [](const AIVehicleController& c) { return std::to_string(c.lap()); })
          .Property("targetWaypoint", [](const AIVehicleController& c) { return std::to_string(c.targetWaypoint()); });
  return info;
}

void AIVehicleController::Awake() { vehicle_ = gameObject().GetComponent<VehicleController>(); }

void AIVehicleController::StopEngine() {
  if (!vehicle_) vehicle_ = gameObject().GetComponent<VehicleController>();
  if (vehicle_) vehicle_->StopEngine();
  mayDrive = false;
}

void AIVehicleController::ResetRoute() {
  started_ = false;
  waypointsPassed_ = 0;
  lap_ = 0;
}

void AIVehicleController::OnDisable() {
  // Nobody is driving: let go of the controls rather than leave the throttle open.
  if (vehicle_) {
    vehicle_->throttle = 0;
    vehicle_->steer = 0;
    vehicle_->handbrake = false;
  }
}

void AIVehicleController::Update() { ApplySoundsToListenerLeavingOthers(); }

WaypointContainer* AIVehicleController::Route() {
  if (route != routeSeen_) {
    routeSeen_ = route;
    ResetRoute();
  }
  if (!route) return nullptr;
  WaypointContainer* r = route->GetComponent<WaypointContainer>();
  return r && r->count() >= 2 ? r : nullptr;
}

Vector3 AIVehicleController::LanePoint(const WaypointContainer& r, int index) const {
  const auto& w = r.waypoints();
  int n = static_cast<int>(w.size());
  const size_t i = static_cast<size_t>(((index % n) + n) % n);
  const Transform& t = *w[i];
  // The scan ahead asks for dozens of lane points a step, and waypoints stand still: each
  // one's place and sideways direction are kept until its placement's stamp moves on.
  if (routePoints_.size() != w.size()) routePoints_.assign(w.size(), {});
  RoutePoint& p = routePoints_[i];
  const uint64_t stamp = t.worldChangeStamp(), serial = t.gameObject().serial();
  if (p.waypoint != &t || p.serial != serial || p.stamp != stamp) p = {&t, serial, stamp, t.position(), RightOf(t)};
  return p.position + p.right * lane_;
}

void AIVehicleController::PickStart(const WaypointContainer& r) {
  Vector3 pos = transform().position();
  const auto& w = r.waypoints();
  int best = -1, nearest = 0;
  float bestD = 1e30f, nearestD = 1e30f;
  for (int i = 0; i < static_cast<int>(w.size()); ++i) {
    Vector3 d = w[i]->position() - pos;
    float dist = d.magnitude();
    if (dist < nearestD) nearestD = dist, nearest = i;
    if (Vector3::Dot(Flat(d), Flat(w[i]->forward())) > 0 && dist < bestD) bestD = dist, best = i;
  }
  target_ = best >= 0 ? best : nearest;
  if (!started_) {
    const Transform& t = *w[target_];
    float lane = std::isnan(laneOffset) ? Vector3::Dot(Flat(pos - t.position()), RightOf(t)) : laneOffset;
    lane_ = baseLane_ = std::clamp(lane, -maxLaneOffset, maxLaneOffset);
  }
  watchFor_ = -1;  // progress is measured afresh from here
  started_ = true;
}

void AIVehicleController::PassWaypoints(const WaypointContainer& r) {
  Vector3 pos = transform().position();
  const auto& w = r.waypoints();
  int n = static_cast<int>(w.size());
  for (int guard = 0; guard < n; ++guard) {
    const Transform& t = *w[target_];
    Vector3 d = pos - t.position();
    if (d.magnitude() > kPassRadius || Vector3::Dot(Flat(d), Flat(t.forward())) <= 0) break;
    ++waypointsPassed_;
    if (target_ == n - 1) ++lap_;
    target_ = (target_ + 1) % n;
  }
  if ((w[target_]->position() - pos).magnitude() > kLostDistance) PickStart(r);
}

Vector3 AIVehicleController::AheadPoint(const WaypointContainer& r, float distance) const {
  Vector3 p = transform().position();
  int idx = target_;
  for (int guard = 0; guard < r.count(); ++guard) {
    Vector3 next = LanePoint(r, idx);
    Vector3 leg = next - p;
    float len = leg.magnitude();
    if (len >= distance && len > 1e-4f) return p + leg * (distance / len);
    distance -= len;
    p = next;
    ++idx;
  }
  return p;
}

float AIVehicleController::BendLimit(const WaypointContainer& r, float speed) const {
  // The slowest speed the bends ahead allow, less what braking from here can take off.
  float reach = speed * speed / (2 * braking) + 40;
  float limit = 1e9f;
  Vector3 pos = transform().position();
  // Each lane point ahead is used by up to five legs of the scan: work each out once.
  // Nothing moves during the scan, so the points are the same ones every time.
  lanePoints_.clear();
  auto point = [&](int i) -> Vector3 {
    const size_t k = static_cast<size_t>(i - target_);
    while (lanePoints_.size() <= k) lanePoints_.push_back(LanePoint(r, target_ + static_cast<int>(lanePoints_.size())));
    return lanePoints_[k];
  };
  const int n = r.count();
  if (bends_.size() != static_cast<size_t>(n)) bends_.assign(static_cast<size_t>(n), {});
  // Waypoints are the container's children: its subtree stamp moves on when one of them
  // moves, is added, removed or reordered, and its placement stamp when it is carried.
  Transform& routeTop = const_cast<Transform&>(r.transform());
  if (!routeTop.reportsChanges()) routeTop.ReportChangesUp();
  const RouteSeen routeNow{&routeTop, routeTop.gameObject().serial(), routeTop.subtreeChangeStamp(),
                           routeTop.worldChangeStamp()};
  if (!(routeNow == bendRoute_)) {
    bendRoute_ = routeNow;
    ++bendRouteEpoch_;
  }
  float along = Flat(point(target_) - pos).magnitude();
  for (int i = target_, guard = 0; along < reach && guard < n; ++i, ++guard) {
    // A bend this far on allows at least what braking alone takes off over the way there,
    // and the way only grows: once that is no lower than the limit, no bend further on can
    // lower it (the same rounding as below, which adds a square that is never negative).
    if (std::sqrt(2 * braking * along) >= limit) break;
    // What a bend allows depends on its points and the rival's grip alone, and a rival keeps
    // to its lane for long stretches: the answer is kept for the same points bit for bit.
    // A lane point is the waypoint's place moved sideways by the lane, so on a route that
    // stood still the same lane gives the same points.
    Bend& bend = bends_[static_cast<size_t>(((i % n) + n) % n)];
    if (bend.known && bend.routeEpoch == bendRouteEpoch_ && Same(bend.lane, lane_) && Same(bend.cornering, cornering) &&
        Same(bend.skill, skill)) {
      if (bend.bends) limit = std::min(limit, std::sqrt(bend.allowed * bend.allowed + 2 * braking * along));
      along += bend.step;
      continue;
    }
    const Vector3 a = point(i), next = point(i + 1), b = point(i + 2), c = point(i + 4);
    if (bend.known && Same(bend.a, a) && Same(bend.next, next) && Same(bend.b, b) && Same(bend.c, c) &&
        Same(bend.cornering, cornering) && Same(bend.skill, skill)) {
      bend.routeEpoch = bendRouteEpoch_;
      bend.lane = lane_;
    } else {
      bend = {true, bendRouteEpoch_, lane_, a, next, b, c, cornering, skill, false, 0, Flat(next - a).magnitude()};
      Vector3 u = Flat(b - a), v = Flat(c - b);
      float lu = u.magnitude(), lv = v.magnitude();
      if (lu > 1e-3f && lv > 1e-3f) {
        float turn = std::acos(std::clamp(Vector3::Dot(u, v) / (lu * lv), -1.0f, 1.0f));
        float curvature = turn / (0.5f * (lu + lv));
        if (curvature > 1e-5f) {
          bend.bends = true;
          bend.allowed = std::sqrt(cornering * (0.75f + 0.25f * std::clamp(skill, 0.0f, 1.0f)) / curvature);
        }
      }
    }
    if (bend.bends) limit = std::min(limit, std::sqrt(bend.allowed * bend.allowed + 2 * braking * along));
    along += bend.step;
  }
  return limit;
}

void AIVehicleController::FixedUpdate() {
  if (!vehicle_) vehicle_ = gameObject().GetComponent<VehicleController>();
  if (!vehicle_) return;
  WaypointContainer* r = Route();
  if (!r || !mayDrive) {
    vehicle_->throttle = 0;
    vehicle_->steer = 0;
    vehicle_->handbrake = true;
    targetSpeed_ = 0;
    return;
  }
  if (!started_) PickStart(*r);
  PassWaypoints(*r);
  WatchProgress(*r, Time::fixedDeltaTime);
  vehicle_->handbrake = false;

  Vector3 pos = transform().position();
  Vector3 heading = Flat(transform().forward()).normalized();
  float v = std::max(vehicle_->forwardSpeed() / 3.6f, 0.0f);
  float follow = 1e9f;
  const float wantLane = PlanLane(*r, pos, heading, v, follow);
  const float laneRate = (1.5f + 1.5f * std::clamp(skill, 0.0f, 1.0f)) * Time::fixedDeltaTime;
  lane_ += std::clamp(wantLane - lane_, -laneRate, laneRate);

  // Steering: pure pursuit of a point ahead on the lane.
  float lookAhead = std::clamp(v * 0.55f, 8.0f, 45.0f);
  Vector3 to = Flat(AheadPoint(*r, lookAhead) - pos);
  float dist = std::max(to.magnitude(), 1e-3f);
  float sinA = (heading.z * to.x - heading.x * to.z) / dist;  // positive: the point is to the right
  float cosA = Vector3::Dot(heading, to) / dist;
  float steer;
  if (v < 2.0f || cosA < 0) {
    steer = std::clamp(std::atan2(sinA, cosA) / 0.5f, -1.0f, 1.0f);
  } else {
    float wanted = 2 * v * sinA / dist;
    steer = std::clamp(wanted / std::max(vehicle_->MaxYawRate(v), 1e-3f), -1.0f, 1.0f);
  }

  // Speed: the top speed, the zones and the bends ahead.
  float target = topSpeed / 3.6f;
  float zone = BrakeZoneRegistry::Instance().SpeedLimitAt(pos);
  if (zone < kNoSpeedLimit) target = std::min(target, zone / 3.6f);
  target = std::min(target, BendLimit(*r, v));
  target = std::min(target, follow);
  targetSpeed_ = target * 3.6f;
  // What holds the speed against air and rolling, plus a share of the error.
  float error = target - v;
  float drive = vehicle_->motorTorque / std::max(vehicle_->wheelRadius, 0.05f);
  float hold = drive > 0 ? vehicle_->Resistance(v) / drive : 0.0f;
  float throttle = std::clamp(hold + error * 0.45f, -1.0f, 1.0f);
  if (error < 0 && error > -1.0f) throttle = std::min(throttle, hold);  // coast down to it, no brakes yet

  vehicle_->throttle = std::min(throttle, 0.6f + 0.4f * std::clamp(skill, 0.0f, 1.0f));
  vehicle_->steer = steer;
}

}  // namespace engine
