/*
 * Turns throttle, steering and handbrake into forces on the bike's chassis, once per physics step.
 * FixedUpdate first lets the stuck timers override the driver's inputs, then picks drive or brake
 * from the throttle's sign and the forward speed, adds resistance and down force, and hands the
 * result to the chassis. Working speeds are in m/s; those kept for the getters are in km/h.
 */
#include "platform/vehicles/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"

namespace engine {

namespace {
constexpr float kStuckSeconds = 1.5f;
constexpr float kBackOffSeconds = 1.2f;
}  // namespace

const ClassInfo& VehicleController::StaticClass() {
  static const ClassInfo info = ClassInfo::Of<VehicleController>("VehicleController")
                                    .Op("StopEngine", &VehicleController::StopEngine)
                                    .Op("StartEngine", &VehicleController::StartEngine)
                                    .Field("motorTorque", &VehicleController::motorTorque)
                                    .Field("brakeTorque", &VehicleController::brakeTorque)
                                    .Field("wheelRadius", &VehicleController::wheelRadius)
                                    .Field("downForce", &VehicleController::downForce)
                                    .Field("reverseSpeed", &VehicleController::reverseSpeed)
                                    .Field("airResistance", &VehicleController::airResistance)
                                    .Field("automaticReverse", &VehicleController::automaticReverse)
                                    .Field("throttle", &VehicleController::throttle)
                                    .Field("steer", &VehicleController::steer)
                                    .Field("handbrake", &VehicleController::handbrake)
                                    .Property("speed", [](const VehicleController& c) { return FormatFloat(c.speed()); })
                                    .Property("engineRunning", [](const VehicleController& c) {
                                      return std::string(c.engineRunning() ? "true" : "false");
                                    });
  return info;
}

void VehicleController::Awake() {
  body_ = gameObject().GetComponent<Rigidbody>();
  chassis_.settings = chassis;
}

void VehicleController::StopEngine() { engineRunning_ = false; }
void VehicleController::StartEngine() { engineRunning_ = true; }

// Rolling drag is 1.5% of the weight. With the fallback mass of 200 and airResistance at 0.077, 20
// m/s gives 30.8 N of air drag plus 29.4 N of rolling drag, about 60 N.
float VehicleController::Resistance(float v) const {
  float mass = body_ ? body_->mass : 200.0f;
  return airResistance * v * v + 0.015f * mass * 9.81f;
}

void VehicleController::OnDisable() {
  stuckFor_ = reversingFor_ = 0;
}

void VehicleController::FixedUpdate() {
  // Awake may have found no Rigidbody, so look again until there is one.
  if (!body_) body_ = gameObject().GetComponent<Rigidbody>();
  if (!body_) return;
  chassis_.settings = chassis;
  float dt = Time::fixedDeltaTime;
  float vf = Vector3::Dot(body_->velocity(), body_->transform().forward());
  float t = std::clamp(throttle, -1.0f, 1.0f);
  float s = std::clamp(steer, -1.0f, 1.0f);

  // Stuck against something: back off for a moment with the steering turned the other way.
  if (automaticReverse && engineRunning_) {
    // Once begun, the back-off overrides throttle and steer until its time runs out.
    if (reversingFor_ > 0) {
      reversingFor_ -= dt;
      t = -1;
      s = -s;
    } else if (t > 0.1f && std::fabs(vf) < 1.0f && chassis_.state().grounded) {
      stuckFor_ += dt;
      if (stuckFor_ > kStuckSeconds) reversingFor_ = kBackOffSeconds, stuckFor_ = 0;
    } else {
      stuckFor_ = 0;
    }
  }

  BikeChassisInput in;
  in.steer = s;
  // Torque over radius is force at the tyre: 400 / 0.33 is about 1212 N. The 0.05 floor prevents
  // division by zero.
  float drive = engineRunning_ ? motorTorque / std::max(wheelRadius, 0.05f) : 0.0f;
  float brake = brakeTorque / std::max(wheelRadius, 0.05f);
  if (t >= 0) {
    in.driveForce = drive * t;
  } else if (vf > 0.5f) {
    in.brakeForce = brake * -t;           // braking first
  } else if (engineRunning_ && -vf * 3.6f < reverseSpeed) {
    in.driveForce = drive * t * 0.4f;     // then backing up, gently
  }
  // A stopped engine brakes too unless throttle is positive; max keeps a harder brake already
  // asked for.
  if (handbrake || (!engineRunning_ && t <= 0)) in.brakeForce = std::max(in.brakeForce, brake * 0.6f);
  in.brakeForce += Resistance(vf);
  float kmh = std::fabs(vf) * 3.6f;
  in.downForce = downForce * (kmh / 100) * (kmh / 100);
  const BikeChassisState& st = chassis_.Step(*body_, dt, in);
  (void)st;
  speed_ = body_->velocity().magnitude() * 3.6f;
  forwardSpeed_ = chassis_.state().forwardSpeed * 3.6f;
}

}  // namespace engine
