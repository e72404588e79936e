/*
 * Turns one step's drive, brake and steering input into forces and spin on a rigid body. Step
 * casts a ray under each wheel for the spring forces and the ground normal, lays a forward and a
 * right axis along that ground, and applies drive, brakes, grip and scrub as one velocity change.
 * It then sets the angular velocity. Tyre forces need both ground contact and an upright bike,
 * while the upright control also works in the air.
 */
#include "platform/vehicles/bike_chassis.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {

// Axis times angle (radians) of a rotation, the short way round.
Vector3 RotationVector(Quaternion q) {
  // q and -q are the same rotation; taking the one with w >= 0 keeps the angle within 180 degrees,
  // so a correction never goes the long way round.
  if (q.w < 0) q = {-q.x, -q.y, -q.z, -q.w};
  float s = std::sqrt(std::max(0.0f, 1 - q.w * q.w));
  float angle = 2 * std::acos(std::clamp(q.w, -1.0f, 1.0f));
  // Near zero angle / s tends to 0/0; there the vector part is half the angle times the axis,
  // hence the doubling.
  if (s < 1e-6f) return Vector3{q.x, q.y, q.z} * 2.0f;
  return Vector3{q.x, q.y, q.z} * (angle / s);
}

Vector3 Horizontal(Vector3 v) {
  v.y = 0;
  return v;
}

}  // namespace

Quaternion HeadingOnly(const Quaternion& q) {
  Vector3 f = Horizontal(q * Vector3::forward());
  if (f.sqrMagnitude() < 1e-8f) f = Horizontal(q * Vector3::up()) * -1.0f;  // nose straight up or down
  if (f.sqrMagnitude() < 1e-8f) return Quaternion::identity();
  return Quaternion::LookRotation(f.normalized(), Vector3::up());
}

float BikeChassis::MaxYawRate(float v) const {
  float s = std::fabs(v);
  // The turning circle limits slow riding and grip limits fast riding. With radius 4.5 and grip 26
  // they meet at about 10.8 m/s, or 2.4 rad/s. At standstill the rate is 0, so the bike cannot
  // spin on the spot.
  return std::min(s / settings.turnRadius, settings.turnGrip / std::max(s, 0.1f));
}

const BikeChassisState& BikeChassis::Step(Rigidbody& body, float dt, const BikeChassisInput& in) {
  if (body.isKinematic || dt <= 0) return state_;
  const BikeChassisSettings& k = settings;
  Transform& t = body.transform();
  Quaternion rot = body.rotation();
  Vector3 up = rot * Vector3::up();
  Vector3 origin = body.position();
  float mass = std::max(body.mass, 1e-3f);
  Vector3 v = body.velocity();

  // Suspension: one ray under each wheel.
  float omega = 2 * kPi * k.suspensionHertz;
  // Half the bike's weight rests on each spring: 200 kg at 1.6 Hz gives about 10100 N/m, so under
  // 9.81 m/s² it settles roughly 0.1 m into the travel.
  float stiffness = mass * omega * omega * 0.5f;       // per wheel
  float damping = 2 * k.dampingRatio * mass * omega * 0.5f;
  Vector3 normalSum;
  int hits = 0;
  // Both rays in one go: they lie close together and meet the same few objects.
  const Vector3 down = up * -1.0f;
  const Vector3 from[2] = {origin + rot * Vector3{0, k.rayHeight, 0.5f * k.wheelBase},
                           origin + rot * Vector3{0, k.rayHeight, -0.5f * k.wheelBase}};
  const Vector3 directions[2] = {down, down};
  RaycastHit wheelHits[2];
  bool found[2];
  const float reach = k.rayHeight + k.suspensionTravel + 0.25f;
  Physics::RaycastEach(from, directions, 2, wheelHits, found, reach, Physics::kDefaultRaycastLayers,
                       QueryTriggerInteraction::Ignore, &t.root());
  for (int wheel = 0; wheel < 2; ++wheel) {
    if (!found[wheel]) continue;
    const RaycastHit& hit = wheelHits[wheel];
    float gap = hit.distance - k.rayHeight;
    // Up to 0.1 m past the travel a wheel still counts as grounded though its spring no longer
    // pushes, so small bumps do not cut grip and steering.
    if (gap > k.suspensionTravel + 0.1f) continue;
    ++hits;
    normalSum += hit.normal;
    float compression = k.suspensionTravel - gap;
    if (compression > 0) {
      float push = stiffness * compression - damping * Vector3::Dot(v, hit.normal);
      // Damping can outweigh the spring on a fast rebound; dropping a negative push keeps the
      // suspension from pulling the bike down.
      if (push > 0) body.AddForce(hit.normal * push);
    }
  }
  state_.grounded = hits > 0;
  state_.groundNormal = hits ? normalSum.normalized() : Vector3::up();
  const Vector3 n = state_.groundNormal;

  Vector3 heading = Horizontal(rot * Vector3::forward());
  if (heading.sqrMagnitude() < 1e-8f) heading = Horizontal(rot * Vector3::up()) * -1.0f;
  heading = heading.normalized();
  Vector3 fwd = Vector3::ProjectOnPlane(heading, n).normalized();
  Vector3 right = Vector3::Cross(n, fwd).normalized();
  float vf = Vector3::Dot(v, fwd);
  state_.forwardSpeed = vf;

  float yawRate = 0;
  if (state_.grounded && in.upright) {
    Vector3 dv;
    // Drive and brakes along the heading; brakes never push backwards.
    dv += fwd * (in.driveForce / mass * dt);
    float brake = std::min(std::fabs(vf + in.driveForce / mass * dt), in.brakeForce / mass * dt);
    dv -= fwd * (vf >= 0 ? brake : -brake);
    // Grip: the sideways slip goes.
    float vl = Vector3::Dot(v, right);
    dv -= right * std::clamp(vl, -k.grip * dt, k.grip * dt);
    // Steering.
    float steer = std::clamp(in.steer, -1.0f, 1.0f);
    yawRate = steer * MaxYawRate(vf) * (vf >= 0 ? 1.0f : -1.0f);
    float cornering = std::fabs(vf * yawRate);
    // Full steering at speed asks for 26 m/s², 11 over softGrip, which costs 1.2 * 11 = 13.2 m/s².
    // The loss is capped at the current speed, so scrubbing cannot reverse the bike.
    if (cornering > k.softGrip) {
      float lose = std::min(std::fabs(vf), k.scrub * (cornering - k.softGrip) * dt);
      dv -= fwd * (vf >= 0 ? lose : -lose);
    }
    body.AddForce(dv, ForceMode::VelocityChange);
    if (in.downForce > 0) body.AddForce(n * -in.downForce);
    state_.cornering = vf * yawRate;
  } else {
    state_.cornering = 0;
  }
  state_.yawRate = yawRate;
  state_.lean = std::clamp(std::atan2(state_.cornering, 9.81f) * kRad2Deg, -k.maxLean, k.maxLean);

  if (in.upright) {
    // Nose along the ground on it, along the flight path in the air; never rolled.
    Vector3 look = fwd;
    if (!state_.grounded) {
      Vector3 flight = v.sqrMagnitude() > 4 ? v.normalized() : heading;
      // Limited to about 20 degrees, so a steep fall does not stand the bike on its nose.
      float pitch = std::clamp(std::asin(std::clamp(flight.y, -1.0f, 1.0f)), -0.35f, 0.35f);
      look = heading * std::cos(pitch) + Vector3::up() * std::sin(pitch);
    }
    Quaternion target = Quaternion::LookRotation(look, Vector3::up());
    Vector3 correction = RotationVector(target * Quaternion::Inverse(rot)) * k.righting;
    correction -= Vector3::up() * Vector3::Dot(correction, Vector3::up());  // heading is the steering's
    // Replaces whatever spin the body had, so knocks cannot build up a tumble while upright. In
    // the air yawRate is 0 and the heading holds.
    body.SetAngularVelocity(correction + Vector3::up() * yawRate);
  }
  return state_;
}

}  // namespace engine
