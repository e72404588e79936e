#pragma once
// A simulated body. Its colliders are those on its object and on children without a nearer
// Rigidbody. The plain fields are read at every fixed step. Position and rotation follow the
// Transform both ways: game code may move the object and the body follows before the next
// step; after each step a moving body writes its pose back to the Transform.
#include <optional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/force_mode.h"

namespace engine {

namespace physics_internal {
struct BodyEntry;
class Simulation;
}  // namespace physics_internal

class Rigidbody final : public Component {
  ENGINE_COMPONENT(Rigidbody)
 public:
  Rigidbody();
  ~Rigidbody() override;

  float mass = 1;
  // Each step v <- v * max(0, 1 - drag * dt): 100 holds a body still, 0.05 barely slows it.
  float drag = 0;
  float angularDrag = 0.05f;
  bool useGravity = true;
  // A kinematic body follows its Transform, pushes moving bodies and still touches triggers.
  bool isKinematic = false;
  int constraints = RigidbodyConstraints::None;  // RigidbodyConstraints flags
  float maxAngularVelocity = 7;                  // radians per second

  Vector3 velocity() const;
  void SetVelocity(const Vector3& v);
  Vector3 angularVelocity() const;  // radians per second, world axes
  void SetAngularVelocity(const Vector3& w);

  // The body's pose; setting it moves the object at once (a teleport, velocity kept).
  Vector3 position() const;
  void SetPosition(const Vector3& p);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& q);
  // Moves the body to the pose during the next step: a kinematic body sweeps there and pushes
  // what is in the way; a moving body is placed there.
  void MovePosition(const Vector3& p);
  void MoveRotation(const Quaternion& q);

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(const Vector3& localForce, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(const Vector3& localTorque, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode = ForceMode::Force);

  // Centre of mass relative to the object, in its rotated frame (world units). By default
  // the volume-weighted centre of the body's colliders.
  Vector3 centerOfMass() const;
  void SetCenterOfMass(const Vector3& local);
  void ResetCenterOfMass();
  Vector3 worldCenterOfMass() const;
  // Velocity of a world point moving with the body.
  Vector3 GetPointVelocity(const Vector3& worldPoint) const;

  void Sleep();
  void WakeUp();
  bool IsSleeping() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class physics_internal::Simulation;
  bool Usable(const char* operation, const Vector3& v) const;

  physics_internal::BodyEntry* entry_ = nullptr;
  // Kept here while the body is not simulated.
  Vector3 velocity_;
  Vector3 angularVelocity_;
  // Gathered between steps, applied and cleared by the next one.
  Vector3 acceleration_;          // Force (divided by mass) and Acceleration
  Vector3 torque_;                // Force mode: needs the inertia at the step
  Vector3 angularAcceleration_;   // Acceleration mode
  Vector3 angularImpulse_;        // Impulse mode before the body exists
  std::optional<Vector3> movePosition_;
  std::optional<Quaternion> moveRotation_;
  bool automaticCenterOfMass_ = true;
  Vector3 centerOfMass_;
  int comVersion_ = 0;  // bumped by each change of the centre of mass
};

}  // namespace engine
