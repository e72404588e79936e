#include "app/autoplay_pilot.h"

#include <algorithm>
#include <cmath>

namespace app {

using engine::Vector3;

namespace {
Vector3 Flat(const Vector3& v) { return {v.x, 0, v.z}; }
float FlatLength(const Vector3& v) { return std::sqrt(v.x * v.x + v.z * v.z); }
constexpr float kTopSpeed = 200.0f / 3.6f;

// The bike's heading and its right hand, flat on the ground; false when it points straight
// up or down and has no heading.
bool HeadingFrame(const Vector3& forward, Vector3& f, Vector3& right) {
  f = Flat(forward);
  const float fl = FlatLength(f);
  if (fl < 1e-4f) return false;
  f = f * (1 / fl);
  right = {f.z, 0, -f.x};
  return true;
}
}  // namespace

Autopilot::Autopilot(const std::vector<Vector3>& route, const engine::BikeChassisSettings& chassis,
                     PilotSettings settings)
    : route_(route), settings_(settings), recovery_(settings.recovery) {
  chassis_.settings = chassis;
  // Bends measured over about ten metres either side, so uneven waypoint spacing does not
  // read as a kink.
  const int n = static_cast<int>(route_.size());
  std::vector<float> raw(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n && n >= 3; ++i) {
    Vector3 a = Flat(route_[static_cast<size_t>(i)] - route_[static_cast<size_t>(Wrap(i - 1))]);
    Vector3 b = Flat(route_[static_cast<size_t>(Wrap(i + 1))] - route_[static_cast<size_t>(i)]);
    float la = FlatLength(a), lb = FlatLength(b);
    if (la < 1e-3f || lb < 1e-3f) continue;
    float turn = std::fabs(std::atan2(a.x * b.z - a.z * b.x, Vector3::Dot(a, b)));
    raw[static_cast<size_t>(i)] = turn / (0.5f * (la + lb));
  }
  curvature_.assign(static_cast<size_t>(n), 0.0f);
  for (int i = 0; i < n; ++i) {
    float sum = raw[static_cast<size_t>(i)], span = 0;
    int count = 1;
    for (int k = 1; k < n / 2 && span < 10.0f; ++k) {
      span += FlatLength(route_[static_cast<size_t>(Wrap(i + k))] - route_[static_cast<size_t>(Wrap(i + k - 1))]);
      sum += raw[static_cast<size_t>(Wrap(i + k))] + raw[static_cast<size_t>(Wrap(i - k))];
      count += 2;
    }
    curvature_[static_cast<size_t>(i)] = sum / static_cast<float>(count);
  }
  cornerSpeed_.assign(static_cast<size_t>(n), 0.0f);
  legLength_.assign(static_cast<size_t>(n), 0.0f);
  for (int j = 0; j < n; ++j) {
    cornerSpeed_[static_cast<size_t>(j)] = std::sqrt(settings_.cornerGrip / std::max(curvature_[static_cast<size_t>(j)], 1e-5f));
    legLength_[static_cast<size_t>(j)] = FlatLength(route_[static_cast<size_t>(Wrap(j + 1))] - route_[static_cast<size_t>(j)]);
  }
}

int Autopilot::Wrap(int i) const {
  const int n = static_cast<int>(route_.size());
  return n == 0 ? 0 : ((i % n) + n) % n;
}

float Autopilot::CurvatureAt(int i) const { return route_.empty() ? 0.0f : curvature_[static_cast<size_t>(Wrap(i))]; }

int Autopilot::Nearest(const Vector3& position) const {
  int best = 0;
  float bestD = 1e30f;
  for (int i = 0; i < static_cast<int>(route_.size()); ++i)
    if (float d = FlatLength(route_[static_cast<size_t>(i)] - position); d < bestD) bestD = d, best = i;
  return best;
}

void Autopilot::Track(const Vector3& position) {
  auto distanceTo = [&](int i) { return FlatLength(route_[static_cast<size_t>(Wrap(i))] - position); };
  int best = -1;
  float bestD = 1e30f;
  if (index_ >= 0) {
    for (int k = -3; k <= 25; ++k)
      if (float d = distanceTo(index_ + k); d < bestD) bestD = d, best = Wrap(index_ + k);
  }
  if (best < 0 || bestD > 40.0f) best = Nearest(position);  // lost the route (a fall, a reset)
  // The bike is on the segment that starts at the nearest point, or on the one before it.
  Vector3 along = Flat(route_[static_cast<size_t>(Wrap(best + 1))] - route_[static_cast<size_t>(best)]);
  if (Vector3::Dot(Flat(position - route_[static_cast<size_t>(best)]), along) < 0) best = Wrap(best - 1);
  index_ = best;
}

float Autopilot::DistanceFromLine(const Vector3& position) const {
  const Vector3& a = route_[static_cast<size_t>(index_)];
  const Vector3 seg = Flat(route_[static_cast<size_t>(Wrap(index_ + 1))] - a);
  const Vector3 rel = Flat(position - a);
  const float len2 = Vector3::Dot(seg, seg);
  const float t = len2 > 1e-6f ? std::clamp(Vector3::Dot(rel, seg) / len2, 0.0f, 1.0f) : 0.0f;
  return FlatLength(rel - seg * t);
}

Vector3 Autopilot::Ahead(float metres) const {
  if (route_.empty()) return {};
  if (index_ < 0 || route_.size() < 2) return route_.front();
  // Start from the bike's place on its segment.
  const Vector3& a = route_[static_cast<size_t>(index_)];
  const Vector3& b = route_[static_cast<size_t>(Wrap(index_ + 1))];
  Vector3 seg = b - a;
  float len = FlatLength(seg);
  float t = len > 1e-3f ? std::clamp(Vector3::Dot(Flat(lastPosition_ - a), Flat(seg)) / (len * len), 0.0f, 1.0f) : 0;
  Vector3 from = a + seg * t;
  float left = metres;
  int i = Wrap(index_ + 1);
  for (size_t guard = 0; guard < route_.size(); ++guard) {
    const Vector3& next = route_[static_cast<size_t>(i)];
    float d = FlatLength(next - from);
    if (d >= left && d > 1e-4f) return from + (next - from) * (left / d);
    left -= d;
    from = next;
    i = Wrap(i + 1);
  }
  return from;
}

Vector3 Autopilot::AimPoint(const PilotView& view, float look) const {
  const Vector3 ahead = Ahead(look);
  if (!view.hasGate || gateIndex_ < 0) return ahead;
  const float toGate = FlatLength(view.gate - view.position);
  if (toGate > settings_.gateRange || toGate < settings_.insideGate) return ahead;
  // Aim at the gate once it is within the look ahead, and go back for it once the bike's
  // place on the route is past it.
  const int n = static_cast<int>(route_.size());
  const int stepsAhead = Wrap(gateIndex_ - index_);
  const bool behind = stepsAhead > n / 2;
  return behind || toGate <= look ? view.gate : ahead;
}

float Autopilot::AllowedSpeed(float speed) const {
  const float horizon = speed * speed / (2 * settings_.braking) + 25.0f;
  float allowed = kTopSpeed;
  float travelled = FlatLength(route_[static_cast<size_t>(Wrap(index_ + 1))] - lastPosition_);
  for (int k = 1; k < static_cast<int>(route_.size()) && travelled < horizon; ++k) {
    const size_t j = static_cast<size_t>(Wrap(index_ + k));
    const float corner = cornerSpeed_[j];
    allowed = std::min(allowed, std::sqrt(corner * corner + 2 * settings_.braking * travelled));
    travelled += legLength_[j];
  }
  return allowed;
}

float Autopilot::WantedSteering(const PilotView& view) {
  const float v = std::fabs(view.speed);
  float look = std::clamp(settings_.minLookAhead + v * settings_.lookAheadTime, settings_.minLookAhead,
                          settings_.maxLookAhead);
  if (offLine_ > settings_.offRoadDistance) look = std::max(look, settings_.offRoadLook);
  Vector3 f, right;
  if (!HeadingFrame(view.forward, f, right)) return 0;
  Vector3 target = AimPoint(view, look) + right * PassingShift(view);
  blocked_ = false;
  if (!obstacles_.empty() && Vector3::Dot(Flat(target - view.position), f) > 0) {
    ClearAim clear = FindClearAim(view.position, target, right, obstacles_, settings_.obstacleClearance,
                                  settings_.widestSwing, avoidSide_);
    if (clear.blocked) {
      // Right up against a prop (thrown off the road onto a rock), a swing of the far aim
      // turns too little to get round it: look for the way past it a few metres out instead.
      const Vector3 ahead = Flat(target - view.position);
      const float reach = FlatLength(ahead);
      if (reach > settings_.nearSwingDistance) {
        const Vector3 near = view.position + ahead * (settings_.nearSwingDistance / reach);
        const ClearAim past = FindClearAim(view.position, near, right, obstacles_, settings_.obstacleClearance,
                                           settings_.widestSwing, avoidSide_);
        // Only when the prop stands within those few metres (the straight way there is shut
        // too): a wall further on stays a wall.
        if (!past.blocked && past.side != 0) clear = past;
      }
    }
    target = clear.aim;
    blocked_ = clear.blocked;
    if (clear.side != 0) avoidSide_ = clear.side;
  }
  const Vector3 to = Flat(target - view.position);
  const float dl = FlatLength(to);
  if (dl < 1e-3f) return 0;
  float err = std::atan2(Vector3::Dot(to, right), Vector3::Dot(to, f));  // positive: the point is to the right
  float steer;
  if (v < 1.0f) {
    steer = std::clamp(err / 0.5f, -1.0f, 1.0f);
  } else {
    // Pure pursuit: the arc through the aim point, as a share of the tightest turn at this speed.
    float yawNeeded = v * 2 * std::sin(err) / dl;
    steer = settings_.steerGain * yawNeeded / std::max(chassis_.MaxYawRate(v), 1e-3f);
  }
  // Facing away: turn round hard, and keep to the side chosen until it faces its aim (the
  // aim straight behind would otherwise flicker from side to side); a stall flips the side.
  if (std::fabs(err) > 1.6f) {
    if (recovery_.turnSide() == 0) recovery_.SetTurnSide(err > 0 ? 1 : -1);
    steer = static_cast<float>(recovery_.turnSide());
  } else if (std::fabs(err) < 1.2f) {
    recovery_.SetTurnSide(0);
  }
  return std::clamp(steer, -1.0f, 1.0f);
}

void Autopilot::SteerWith(float wanted, const PilotView& view, PilotButtons& out) {
  // A steering button only steers above 0.2 and ramps as it is held: hold it while its value
  // is below what is wanted, let go while above, and it hovers round the wanted value.
  constexpr float kBand = 0.2f;
  if (wanted > kBand) out.right = view.rightValue < wanted;
  else if (wanted < -kBand) out.left = view.leftValue < -wanted;
}

float Autopilot::PassingShift(const PilotView& view) const {
  Vector3 f, right;
  if (!HeadingFrame(view.forward, f, right)) return 0;
  float shift = 0;
  for (const Vector3& rival : view.rivals) {
    const Vector3 rel = Flat(rival - view.position);
    const float ahead = Vector3::Dot(rel, f), side = Vector3::Dot(rel, right);
    if (ahead < -settings_.kickReachAhead || ahead > settings_.passingLook || std::fabs(side) >= settings_.passingGap) continue;
    // Away from the rival, to a gap's width from its line.
    const float want = side > 0 ? side - settings_.passingGap : side + settings_.passingGap;
    if (std::fabs(want) > std::fabs(shift)) shift = want;
  }
  return shift;
}

void Autopilot::KickAlongside(const PilotView& view, PilotButtons& out) {
  sinceKick_ += view.dt;
  if (sinceKick_ < settings_.kickEvery) return;
  Vector3 f, right;
  if (!HeadingFrame(view.forward, f, right)) return;
  for (size_t i = 0; i < view.rivals.size(); ++i) {
    const Vector3 rel = Flat(view.rivals[i] - view.position);
    const float across = Vector3::Dot(rel, right), ahead = Vector3::Dot(rel, f);
    const float side = std::fabs(across);
    if (side > settings_.kickReachSide) continue;
    bool lands = false;
    if (std::fabs(ahead) <= settings_.kickReachAhead) {
      lands = side >= settings_.kickSwingRoom;  // level with it: the boot swings in from outside
    } else if (i < view.rivalVelocities.size()) {
      // Closing in: it comes up to the boot while the leg is out.
      const Vector3 closing = Flat(view.rivalVelocities[i] - f * view.speed);
      const float then = ahead + Vector3::Dot(closing, f) * settings_.kickLead;
      lands = std::fabs(then) <= settings_.kickReachAhead || (ahead > 0) != (then > 0);
    }
    if (!lands) continue;
    (across > 0 ? out.kickRight : out.kickLeft) = true;
    sinceKick_ = 0;
    return;
  }
}

PilotButtons Autopilot::Decide(const PilotView& view) {
  PilotButtons out;
  if (route_.size() < 2) return out;
  lastPosition_ = view.position;
  Track(view.position);
  offLine_ = DistanceFromLine(view.position);
  if (view.hasGate && (gateIndex_ < 0 || !(view.gate == lastGate_))) {
    lastGate_ = view.gate;
    gateIndex_ = Nearest(view.gate);
  }
  if (!view.hasGate) gateIndex_ = -1;
  const float v = view.speed;
  allowed_ = AllowedSpeed(std::fabs(v));
  wantedSteer_ = WantedSteering(view);
  if (blocked_) allowed_ = std::min(allowed_, settings_.blockedSpeed);
  if (offLine_ > settings_.offRoadDistance) allowed_ = std::min(allowed_, settings_.offRoadSpeed);

  RecoveryView look;
  look.position = view.position;
  look.speed = v;
  look.allowedSpeed = allowed_;
  look.tipped = view.up.y < 0.5f;
  look.riderDown = view.riderDown;
  look.dt = view.dt;
  const RecoveryAction action = recovery_.Watch(look);
  if (view.riderDown) return out;  // nothing answers until the rider is back on
  switch (action) {
    case RecoveryAction::BackOff:
      // The brake reverses a standing bike; steering works the other way round.
      out.brake = true;
      SteerWith(-wantedSteer_, view, out);
      return out;
    case RecoveryAction::Reset:
      out.reset = true;
      return out;
    case RecoveryAction::Ride: break;
  }
  if (v > allowed_ + 2.0f) out.brake = true;
  else if (v <= allowed_) out.gas = true;
  SteerWith(wantedSteer_, view, out);
  KickAlongside(view, out);
  return out;
}

}  // namespace app
