#pragma once
// The arcade two-wheeler both vehicle packages ride on: two suspension rays hold the bike
// off the ground, grip keeps it going where it points, steering turns it (hard at walking
// pace, within what the tyres hold at speed, scrubbing speed when asked for more), and an
// upright controller keeps it on its wheels with its nose following the ground. Lean is
// for the rider and the model to show; the body itself stays level across the road.
//
// The object's origin is the ground line between the wheels; +z points forward.
#include "platform/core/math.h"

namespace engine {

class Rigidbody;
class Transform;

struct BikeChassisSettings {
  float wheelBase = 1.4f;        // metres between the two rays
  float rayHeight = 0.9f;        // rays start this far above the origin
  float suspensionTravel = 0.3f; // the springs push while the origin is closer than this to the ground
  float suspensionHertz = 1.6f;  // natural frequency of the bike on its springs
  float dampingRatio = 0.6f;
  float grip = 25.0f;            // m/s² of sideways slip the tyres take out
  float turnRadius = 4.5f;       // metres, full steering at walking pace
  float turnGrip = 26.0f;        // m/s² of cornering full steering asks for at speed
  float softGrip = 15.0f;        // m/s²: cornering above this scrubs speed
  float scrub = 1.2f;            // how hard (per m/s² above softGrip)
  float righting = 9.0f;         // 1/s: how fast pitch and roll errors are taken out
  float maxLean = 48.0f;         // degrees
};

struct BikeChassisInput {
  float driveForce = 0;   // newtons along the heading (negative: backwards)
  float brakeForce = 0;   // newtons against the motion
  float steer = 0;        // -1..1, positive to the right
  float downForce = 0;    // newtons pressing onto the ground
  bool upright = true;    // false: no steering and no upright control (fallen, switched off)
};

struct BikeChassisState {
  bool grounded = false;
  float forwardSpeed = 0;      // m/s along the heading, negative going backwards
  float cornering = 0;         // m/s² of sideways acceleration the steering produces
  float yawRate = 0;           // rad/s
  float lean = 0;              // degrees the rider and model would lean, positive to the right
  Vector3 groundNormal = Vector3::up();
};

class BikeChassis {
 public:
  BikeChassisSettings settings;

  // One physics step: ground contact, forces and the upright control. Nothing happens to a
  // kinematic body.
  const BikeChassisState& Step(Rigidbody& body, float dt, const BikeChassisInput& input);
  const BikeChassisState& state() const { return state_; }
  // Yaw rate full steering gives at a forward speed (rad/s).
  float MaxYawRate(float forwardSpeed) const;

 private:
  BikeChassisState state_;
};

// The body's heading only: a rotation about the vertical axis with the same yaw.
Quaternion HeadingOnly(const Quaternion& q);

}  // namespace engine
