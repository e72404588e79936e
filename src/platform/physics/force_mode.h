#pragma once
// How AddForce and AddTorque read their vector, and which axes a body may move along.
namespace engine {

enum class ForceMode {
  Force = 0,           // newtons: applied over the next fixed step, divided by mass
  Impulse = 1,         // newton-seconds: an instant change of velocity, divided by mass
  VelocityChange = 2,  // an instant change of velocity, whatever the mass
  Acceleration = 5,    // applied over the next fixed step, whatever the mass
};

// Bit flags for Rigidbody::constraints. Axes are world axes.
struct RigidbodyConstraints {
  enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
  };
};

}  // namespace engine
