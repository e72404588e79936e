/*
 * Turns the rider's mount about the pivot from a seat pose recorded once in Awake, so each frame's
 * lean starts from that pose and never piles up on the last one.
 */
#include "riders/lean_with_bike.h"

#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace game {

const engine::ClassInfo& LeanWithBike::StaticClass() {
  static const engine::ClassInfo info = engine::ClassInfo::Of<LeanWithBike>("LeanWithBike");
  return info;
}

void LeanWithBike::Awake() {
  seatPosition_ = transform().localPosition();
  seatRotation_ = transform().localRotation();
}

void LeanWithBike::LateUpdate() {
  if (!pivot || transform().parent() != pivot->parent()) return;
  if (const auto* body = gameObject().GetComponent<engine::Rigidbody>(); body && !body->isKinematic) return;
  const engine::Quaternion lean = pivot->localRotation();
  const engine::Vector3 about = pivot->localPosition();
  // Only the seat's offset from the pivot is rotated, so the pivot point stays put; the sum holds
  // because both local positions share one parent, as checked above.
  transform().SetLocalPosition(about + lean * (seatPosition_ - about));
  transform().SetLocalRotation(lean * seatRotation_);
}

}  // namespace game
