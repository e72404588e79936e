/*
 * Lets game code read and drive a simulated body, whether or not it is in the Bullet world at the
 * moment. While entry_ is set and inWorld, velocities are read from and written to the Bullet
 * body; otherwise they live in this object's own fields. Continuous forces and move targets are
 * gathered between steps, while teleports, linear impulses and velocity changes act at once.
 * Vectors that change the body pass Usable first, so a NaN or infinity is logged and dropped
 * before it reaches Bullet.
 */
#include "platform/physics/rigidbody.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/internal/bullet_math.h"
#include "platform/physics/internal/simulation.h"
#include "platform/physics/physics_world.h"

namespace engine {

using physics_internal::Finite;
using physics_internal::FromBt;
using physics_internal::ToBt;

namespace {

// The mass to divide by, which is always finite and above zero. A finite mass below 1e-7, such as
// 0 or -5, becomes 1e-7, and a NaN or infinite mass becomes 1.
float MassOf(const Rigidbody& rb) { return std::isfinite(rb.mass) && rb.mass >= 1e-7f ? rb.mass : (std::isfinite(rb.mass) ? 1e-7f : 1.0f); }

}  // namespace

Rigidbody::Rigidbody() = default;

Rigidbody::~Rigidbody() {
  // Goes through the entry's own world and not PhysicsWorld::Instance(), so the body leaves the
  // simulation that holds it whichever world is current.
  if (entry_) entry_->world->RemoveBody(*this);
}

const ClassInfo& Rigidbody::StaticClass() {
  static const ClassInfo info =
      ClassInfo::Of<Rigidbody>("Rigidbody")
          .Field("mass", &Rigidbody::mass)
          .Field("drag", &Rigidbody::drag)
          .Field("angularDrag", &Rigidbody::angularDrag)
          .Field("useGravity", &Rigidbody::useGravity)
          .Field("isKinematic", &Rigidbody::isKinematic)
          .Field("constraints", &Rigidbody::constraints)
          .Field("maxAngularVelocity", &Rigidbody::maxAngularVelocity)
          // The pose, for scene data and scripts that place a body (a teleport, velocity kept).
          .Property(
              "position", [](const Rigidbody& rb) { return rb.position().ToString(); },
              [](Rigidbody& rb, const std::string& text) {
                // Text that does not parse returns false and leaves the body as it was; parsed
                // values go through the public setter and its finite check. The other writable
                // properties work the same way.
                auto v = ParseVector3(text);
                if (v) rb.SetPosition(*v);
                return v.has_value();
              })
          .Property(
              "eulerAngles", [](const Rigidbody& rb) { return rb.rotation().eulerAngles().ToString(); },
              [](Rigidbody& rb, const std::string& text) {
                auto v = ParseVector3(text);
                if (v) rb.SetRotation(Quaternion::Euler(*v));
                return v.has_value();
              })
          .Property(
              "velocity", [](const Rigidbody& rb) { return rb.velocity().ToString(); },
              [](Rigidbody& rb, const std::string& text) {
                auto v = ParseVector3(text);
                if (v) rb.SetVelocity(*v);
                return v.has_value();
              })
          .Property(
              "angularVelocity", [](const Rigidbody& rb) { return rb.angularVelocity().ToString(); },
              [](Rigidbody& rb, const std::string& text) {
                auto v = ParseVector3(text);
                if (v) rb.SetAngularVelocity(*v);
                return v.has_value();
              })
          .Property(
              "centerOfMass", [](const Rigidbody& rb) { return rb.centerOfMass().ToString(); },
              [](Rigidbody& rb, const std::string& text) {
                auto v = ParseVector3(text);
                if (v) rb.SetCenterOfMass(*v);
                return v.has_value();
              })
          .Property("sleeping", [](const Rigidbody& rb) { return std::string(rb.IsSleeping() ? "true" : "false"); })
          .Op("Sleep", &Rigidbody::Sleep)
          .Op("WakeUp", &Rigidbody::WakeUp)
          .Op("ResetCenterOfMass", &Rigidbody::ResetCenterOfMass);
  return info;
}

void Rigidbody::OnEnable() { PhysicsWorld::Instance().Register(*this); }

void Rigidbody::OnDisable() {
  if (entry_) entry_->world->RemoveBody(*this);
}

// Gives false for a vector with a NaN or infinite part, after logging the operation, the object's
// path and the value. Callers must then return without changing anything.
bool Rigidbody::Usable(const char* operation, const Vector3& v) const {
  if (Finite(v)) return true;
  Debug::LogError(std::string("Rigidbody.") + operation + " on '" + World::current().PathOf(gameObject()) +
                  "' was given " + v.ToString() + "; it is ignored");
  return false;
}

// ---------------------------------------------------------------- velocity

Vector3 Rigidbody::velocity() const {
  if (entry_ && entry_->inWorld) return FromBt(entry_->body->getLinearVelocity());
  return velocity_;
}

void Rigidbody::SetVelocity(const Vector3& v) {
  if (!Usable("velocity", v)) return;
  if (entry_ && entry_->inWorld) {
    // A kinematic body's velocity cannot be set while it is in the world: the value is dropped,
    // not kept in velocity_ for later.
    if (entry_->kinematic) return;
    entry_->body->setLinearVelocity(ToBt(v));
    // Bullet does not move a sleeping body, so without this the new velocity would have no effect
    // until something else woke it. Passing true forces the active state and restarts the sleep
    // timer.
    entry_->body->activate(true);
  } else {
    velocity_ = v;
  }
}

Vector3 Rigidbody::angularVelocity() const {
  if (entry_ && entry_->inWorld) return FromBt(entry_->body->getAngularVelocity());
  return angularVelocity_;
}

void Rigidbody::SetAngularVelocity(const Vector3& w) {
  if (!Usable("angularVelocity", w)) return;
  if (entry_ && entry_->inWorld) {
    if (entry_->kinematic) return;
    entry_->body->setAngularVelocity(ToBt(w));
    entry_->body->activate(true);
  } else {
    angularVelocity_ = w;
  }
}

// ---------------------------------------------------------------- pose

Vector3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::SetPosition(const Vector3& p) {
  if (!Usable("position", p)) return;
  // Drops a pending MovePosition, which would otherwise pull the body away from the teleport
  // target at the next step.
  movePosition_.reset();
  transform().SetPosition(p);
  // Comes after the transform is moved, because the call passes only the entry and no pose.
  if (entry_) entry_->world->TeleportBody(*entry_);
}

Quaternion Rigidbody::rotation() const { return transform().rotation(); }

void Rigidbody::SetRotation(const Quaternion& q) {
  // Unlike a bad vector, a non-finite rotation is dropped without a log message.
  if (!physics_internal::Finite(q)) return;
  moveRotation_.reset();
  transform().SetRotation(q);
  if (entry_) entry_->world->TeleportBody(*entry_);
}

void Rigidbody::MovePosition(const Vector3& p) {
  // Only records the target; a second call before the next step replaces the first.
  if (Usable("MovePosition", p)) movePosition_ = p;
}

void Rigidbody::MoveRotation(const Quaternion& q) {
  if (physics_internal::Finite(q)) moveRotation_ = q;
}

// ---------------------------------------------------------------- forces

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
  if (isKinematic || !Usable("AddForce", force)) return;
  switch (mode) {
    case ForceMode::Force: acceleration_ += force / MassOf(*this); break;
    case ForceMode::Acceleration: acceleration_ += force; break;
    case ForceMode::Impulse: SetVelocity(velocity() + force / MassOf(*this)); break;
    case ForceMode::VelocityChange: SetVelocity(velocity() + force); break;
  }
  // Wakes the body even in the modes that only gather, since a sleeping body would not respond to
  // the stored acceleration.
  if (entry_ && entry_->inWorld) entry_->body->activate(true);
}

void Rigidbody::AddRelativeForce(const Vector3& localForce, ForceMode mode) {
  AddForce(transform().rotation() * localForce, mode);
}

void Rigidbody::AddTorque(const Vector3& torque, ForceMode mode) {
  if (isKinematic || !Usable("AddTorque", torque)) return;
  switch (mode) {
    // Kept undivided, unlike a linear force, because the inertia depends on the body's shape and
    // orientation at the step.
    case ForceMode::Force: torque_ += torque; break;
    case ForceMode::Acceleration: angularAcceleration_ += torque; break;
    case ForceMode::Impulse:
      // An impulse needs the inverse inertia tensor in world axes, which only the Bullet body has.
      // Where that inverse is 0.5 about an axis, an impulse of 4 adds 2 radians per second;
      // without a body the impulse is stored.
      if (entry_ && entry_->inWorld)
        SetAngularVelocity(angularVelocity() + FromBt(entry_->body->getInvInertiaTensorWorld() * ToBt(torque)));
      else
        angularImpulse_ += torque;
      break;
    case ForceMode::VelocityChange: SetAngularVelocity(angularVelocity() + torque); break;
  }
  if (entry_ && entry_->inWorld) entry_->body->activate(true);
}

void Rigidbody::AddRelativeTorque(const Vector3& localTorque, ForceMode mode) {
  AddTorque(transform().rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(const Vector3& force, const Vector3& worldPoint, ForceMode mode) {
  // Checked before either part is applied, so a bad point adds neither force nor torque.
  if (!Usable("AddForceAtPosition", worldPoint)) return;
  AddForce(force, mode);
  // The torque is the lever arm from the centre of mass crossed with the force: (0, 0, 10) applied
  // one unit along x from the centre gives (0, -10, 0), and a force through the centre gives none.
  AddTorque(Vector3::Cross(worldPoint - worldCenterOfMass(), force), mode);
}

// ---------------------------------------------------------------- mass

Vector3 Rigidbody::centerOfMass() const {
  // In the world this is the centre the simulation last stored in the entry, so a value just given
  // to SetCenterOfMass does not show until the entry is updated. Outside it, an automatic centre
  // reads as zero.
  if (entry_ && entry_->inWorld) return entry_->com;
  return automaticCenterOfMass_ ? Vector3::zero() : centerOfMass_;
}

void Rigidbody::SetCenterOfMass(const Vector3& local) {
  if (!Usable("centerOfMass", local)) return;
  automaticCenterOfMass_ = false;
  centerOfMass_ = local;
  // Neither the entry nor the Bullet body is touched here; the raised version number is what marks
  // the change.
  ++comVersion_;
}

void Rigidbody::ResetCenterOfMass() {
  automaticCenterOfMass_ = true;
  ++comVersion_;
}

// The local centre is rotated but not scaled: an unrotated object at (1, 0, 0) with centre (0,
// -0.5, 0) gives (1, -0.5, 0).
Vector3 Rigidbody::worldCenterOfMass() const { return transform().position() + transform().rotation() * centerOfMass(); }

Vector3 Rigidbody::GetPointVelocity(const Vector3& worldPoint) const {
  // Linear velocity plus spin crossed with the offset from the centre of mass. A spin of (0, 2, 0)
  // at offset (1, 0, 0) adds (0, 0, -2).
  return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

// ---------------------------------------------------------------- sleep

void Rigidbody::Sleep() {
  // Flush comes before the test below, so entry_ and inWorld are read as it leaves them.
  if (entry_) entry_->world->Flush();
  if (!entry_ || !entry_->inWorld || entry_->kinematic) return;
  // Both velocities are cleared so that the body does not resume its old motion when it is woken.
  entry_->body->setLinearVelocity(btVector3(0, 0, 0));
  entry_->body->setAngularVelocity(btVector3(0, 0, 0));
  entry_->body->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
  if (entry_) entry_->world->Flush();
  if (entry_ && entry_->inWorld) entry_->body->activate(true);
}

bool Rigidbody::IsSleeping() const {
  // False for a kinematic body and for one that is not in the world, as well as for an active one.
  return entry_ && entry_->inWorld && !entry_->kinematic && !entry_->body->isActive();
}

}  // namespace engine
