#pragma once
// The rivals' bike physics (vehicle AI package): an engine of `motorTorque` through one
// driven wheel, brakes, steering and down force on the arcade chassis. Whoever drives it
// (the AI vehicle controller) writes `throttle` and `steer` each step. While the component
// is disabled the bike gets no drive and no upright help: it falls and rolls as physics
// takes it, and is righted again once re-enabled.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/vehicles/bike_chassis.h"

namespace engine {

class Rigidbody;

class VehicleController : public Component {
  ENGINE_COMPONENT(VehicleController)
 public:
  // Designer-set.
  float motorTorque = 400;        // N·m at the driven wheel
  float brakeTorque = 900;        // N·m
  float wheelRadius = 0.33f;      // metres
  float downForce = 100;          // newtons onto the road at 100 km/h, growing with the square of the speed
  float reverseSpeed = 20;        // km/h going backwards at most
  float airResistance = 0.077f;   // N per (m/s)²
  // When stuck (driving forward but not moving for a while) back off and try again.
  bool automaticReverse = true;
  BikeChassisSettings chassis;

  // Inputs, written by the driver every step.
  float throttle = 0;   // -1..1: forward drive, negative brakes and then backs up
  float steer = 0;      // -1..1, positive to the right
  bool handbrake = false;

  // State.
  float speed() const { return speed_; }                 // km/h
  float forwardSpeed() const { return forwardSpeed_; }   // km/h along the heading, negative backwards
  bool grounded() const { return chassis_.state().grounded; }
  bool engineRunning() const { return engineRunning_; }
  bool reversing() const { return reversingFor_ > 0; }   // backing off while stuck
  const BikeChassisState& chassisState() const { return chassis_.state(); }
  // Yaw rate (rad/s) full steering gives at a forward speed in m/s.
  float MaxYawRate(float forwardSpeedMs) const { return chassis_.MaxYawRate(forwardSpeedMs); }

  void StopEngine();
  void StartEngine();
  // Newtons of air and rolling resistance at a speed in m/s.
  float Resistance(float speedMs) const;

  void Awake() override;
  void FixedUpdate() override;
  void OnDisable() override;

 private:
  Rigidbody* body_ = nullptr;
  BikeChassis chassis_;
  bool engineRunning_ = true;
  float speed_ = 0, forwardSpeed_ = 0;
  float stuckFor_ = 0, reversingFor_ = 0;
};

}  // namespace engine
