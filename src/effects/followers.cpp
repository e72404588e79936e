/*
 * Moves, turns or pushes an object by a simple rule. The three drifters differ only in their axis
 * and speed and share DriftAndFace, which runs once per frame. TyreRotate takes its rate from
 * another object's vehicle, Runner carries its own growing speed from frame to frame, and
 * AddingForce acts once in Start.
 */
#include "effects/followers.h"

#include "platform/core/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/vehicle_controller.h"

namespace game {

using engine::Space;
using engine::Time;
using engine::Vector3;

namespace {
// Steps along one of the object's own axes, then turns to face the target.
void DriftAndFace(engine::Component& self, engine::Transform* target, const Vector3& ownAxis, float speed,
                  MissingReferences& missing) {
  // Without a target the object neither moves nor turns.
  if (!missing.Present(target, self, "mainTarget")) return;
  engine::Transform& t = self.transform();
  // The step uses the axes left by the previous LookAt, so a sideways step runs at right angles to
  // the line to the target and bends into a circle. At speed 3 a 0.02 s frame moves 0.06 units;
  // from 3 units away that ends about 3.0006 away, so the circle widens very slowly.
  t.Translate(ownAxis * (speed * Time::deltaTime), Space::Self);
  t.LookAt(*target);
}

// The target as its object's path; set in code only.
std::string TargetText(const engine::Transform* t) { return engine::ObjectPathOrNull(t ? &t->gameObject() : nullptr); }
}  // namespace

const engine::ClassInfo& Look_At::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<Look_At>("Look_At")
                                                      .Property("mainTarget", [](const Look_At& c) { return TargetText(c.mainTarget); })
                                                      .Field("speed", &Look_At::speed));
  return info;
}
void Look_At::Update() { DriftAndFace(*this, mainTarget, Vector3::right(), speed, missing_); }

const engine::ClassInfo& Look_AtEffect::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<Look_AtEffect>("Look_AtEffect")
                                                      .Property("mainTarget", [](const Look_AtEffect& c) { return TargetText(c.mainTarget); })
                                                      .Field("rightSpeed", &Look_AtEffect::rightSpeed));
  return info;
}
// The opposite axis to Look_At, so it circles the other way; at the default speed of 0 it only
// turns to face the target.
void Look_AtEffect::Update() { DriftAndFace(*this, mainTarget, Vector3::left(), rightSpeed, missing_); }

const engine::ClassInfo& Look_AtForward::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<Look_AtForward>("Look_AtForward")
                                                      .Property("mainTarget", [](const Look_AtForward& c) { return TargetText(c.mainTarget); })
                                                      .Field("speed", &Look_AtForward::speed));
  return info;
}
// Nothing stops it on arrival: a step longer than the distance left carries it past, and LookAt
// then turns it back.
void Look_AtForward::Update() { DriftAndFace(*this, mainTarget, Vector3::forward(), speed, missing_); }

const engine::ClassInfo& TyreRotate::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<TyreRotate>("TyreRotate");
  return info;
}
void TyreRotate::Update() {
  engine::GameObject* car = engine::GameObject::Find("Model_Sedan");
  auto* vehicle = car ? car->GetComponent<engine::VehicleController>() : nullptr;
  if (!vehicle) return;  // no car in this scene: nothing to follow
  const float degrees = kDegreesPerSpeed * vehicle->speed() * Time::deltaTime;
  // At speed 10 a 0.02 s frame gives 30 * 10 * 0.02 = 6 degrees, applied as -6, or as +6 while the
  // vehicle is in automatic reverse.
  transform().Rotate(Vector3(vehicle->automaticReverse ? degrees : -degrees, 0, 0), Space::Self);
}

const engine::ClassInfo& Runner::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<Runner>("Runner")
                                                      .Field("speed", &Runner::speed)
                                                      .Field("acceleration", &Runner::acceleration));
  return info;
}
void Runner::Update() {
  // The limit is tested before the addition, so the speed settles slightly above 1: from 0.01 with
  // 0.02 s frames it reaches 0.99, then 1.01, and stays there.
  if (speed < 1) speed += acceleration * Time::deltaTime;
  // `speed` is a distance per frame, so the ground covered in a second follows the frame rate.
  transform().Translate(Vector3::forward() * speed, Space::World);
}

const engine::ClassInfo& AddingForce::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<AddingForce>("AddingForce");
  return info;
}
void AddingForce::Start() {
  auto* body = gameObject().GetComponent<engine::Rigidbody>();
  if (!missing_.Present(body, *this, "its rigid body")) return;
  // The same vector serves as force and as torque; a 0.02 s frame makes it 100000 long.
  const Vector3 push = Vector3::forward() * (kPush * Time::deltaTime);
  body->AddForce(push);
  body->AddTorque(push);
}

}  // namespace game
