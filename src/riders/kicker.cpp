#include "riders/kicker.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/play.h"
#include "riders/assign_ik.h"
#include "riders/kick_handler.h"
#include "riders/kick_recovery.h"
#include "riders/race_tally.h"

namespace game {

using engine::Debug;
using engine::ForceMode;
using engine::GameObject;
using engine::Vector3;

const engine::ClassInfo& Kicker::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<Kicker>("Kicker")
                                            .Op("PlayerKick", &Kicker::PlayerKick)
                                            .Op("ResetToDefault", &Kicker::ResetToDefault)
                                            .Field("Tag", &Kicker::Tag)
                                            .Field("thurst", &Kicker::thurst)
                                            .Field("isPlayer", &Kicker::isPlayer)
                                            .Field("temp1", &Kicker::temp1)
                                            .Field("riderAnimation", &Kicker::riderAnimation)
                                            .Field("assignIk", &Kicker::assignIk);
  return info;
}

void Kicker::Start() {
  riderAnimation = gameObject().GetComponentInParent<engine::RiderAnimation>();
  assignIk = gameObject().GetComponentInParent<AssignIk>();
}

KickHandler* Kicker::RidersKickHandler() const {
  if (isPlayer) return riderAnimation ? dynamic_cast<KickHandler*>(riderAnimation->kickHandler) : nullptr;
  return assignIk ? assignIk->kickHandler : nullptr;
}

void Kicker::OnTriggerEnter(engine::Collider& other) {
  if (other.gameObject().tag() != Tag) return;
  KickHandler* handler = RidersKickHandler();
  if (!handler || !(handler->isRightKicked || handler->isLeftKicked) || handler->IsDown()) return;
  GameObject& bike = other.transform().root().gameObject();
  if (isPlayer) {
    temp1 = &bike;
    PlayerKick();
  } else {
    RivalKick(bike);
  }
}

// Level, across the kicker's heading, toward the side the victim is on: a kick from the
// left throws the victim to the right and the other way round, whichever way the bikes face.
Vector3 Kicker::PushDirection(const GameObject& victim) const {
  const engine::Transform& kicker = transform().root();
  Vector3 right = kicker.right();
  right.y = 0;
  right = right.sqrMagnitude() > 1e-6f ? right.normalized() : Vector3::right();
  Vector3 toVictim = victim.transform().position() - kicker.position();
  return Vector3::Dot(toVictim, right) >= 0 ? right : right * -1.0f;
}

void Kicker::RivalKick(GameObject& bike) {
  auto* rider = bike.GetComponentInChildren<engine::RiderAnimation>();
  if (!rider) return;
  if (!rider->down()) ++RaceTally::Current().kicksTaken;
  rider->ActiveRagdoll();
  if (auto* body = bike.GetComponent<engine::Rigidbody>()) body->AddForce(PushDirection(bike) * thurst, ForceMode::Impulse);
}

void Kicker::PlayerKick() {
  if (!temp1) return;
  // Each missing part ends the kick there; what came before it stands.
  auto* victim = temp1->GetComponentInChildren<AssignIk>();
  if (!victim) return;
  if (!victim->fallen()) ++RaceTally::Current().kicksGiven;
  victim->ActiveRagdoll();
  auto* ai = temp1->GetComponent<engine::AIVehicleController>();
  if (!ai) return;
  ai->SetEnabled(false);
  auto* vehicle = temp1->GetComponent<engine::VehicleController>();
  if (!vehicle) return;
  vehicle->SetEnabled(false);
  auto* body = temp1->GetComponent<engine::Rigidbody>();
  if (!body) return;
  body->SetVelocity(Vector3::zero());
  const Vector3 push = PushDirection(*temp1);
  body->AddForce(push * thurst, ForceMode::Impulse);
  // Tipped over toward the push, about its own length.
  body->AddTorque(Vector3::Cross(Vector3::up(), push) * thurst, ForceMode::Impulse);
  // Each victim on its own count: a second rival kicked later releases nobody early.
  KickRecovery::Hold(*temp1, kRecoverySeconds);
}

// Every rival comes back, kicked or not (for a scene control that puts the race right).
void Kicker::ResetToDefault() {
  if (!play::playScript) {
    Debug::LogError("Kicker: no race controller to put the rivals back");
    return;
  }
  for (GameObject* bike : play::playScript->aiBikes) {
    if (!bike) continue;
    if (auto* vehicle = bike->GetComponent<engine::VehicleController>()) vehicle->SetEnabled(true);
    if (auto* ai = bike->GetComponent<engine::AIVehicleController>()) ai->SetEnabled(true);
  }
}

}  // namespace game
