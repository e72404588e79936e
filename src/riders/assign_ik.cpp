/*
 * Seats riders on their bikes with an IK pass and, for AssignIk, moves the rider between animation
 * and physics. Awake records the seat pose and the pose of each body part, which is what
 * ResetRagdoll later restores. ActiveRagdoll ends any kick, hands the bodies to physics and
 * schedules ResetRagdoll. The kick handler is shared state: its flags and feet are read and
 * written as clips end or the rider falls. AssignIk2 has the seat and the IK pass without the
 * fall.
 */
#include "riders/assign_ik.h"

#include "platform/animation/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/physics/rigidbody.h"
#include "riders/kick_handler.h"
#include "riders/rider_ik.h"

namespace game {

using engine::Debug;

namespace {

// T only needs members with these names, so both rider classes share one list without a common
// rider base.
template <typename T>
engine::ClassBuilder<T>& IKFields(engine::ClassBuilder<T>& b) {
  return b.Field("ikActive", &T::ikActive)
      .Property("player", [](const T& c) { return TransformPath(c.player); })
      .Property("rightHand", [](const T& c) { return TransformPath(c.IKPoints.rightHand); })
      .Property("leftHand", [](const T& c) { return TransformPath(c.IKPoints.leftHand); })
      .Property("rightFoot", [](const T& c) { return TransformPath(c.IKPoints.rightFoot); })
      .Property("leftFoot", [](const T& c) { return TransformPath(c.IKPoints.leftFoot); })
      .Field("myPosition", &T::myPosition)
      .Property("myRotation", [](const T& c) { return c.myRotation.eulerAngles().ToString(); });
}

}  // namespace

const engine::ClassInfo& AssignIk::StaticClass() {
  static const engine::ClassInfo info = [] {
    // The builder is a named variable because IKFields takes it by non-const reference, which a
    // temporary cannot bind to.
    auto b = engine::ClassInfo::Of<AssignIk>("AssignIk");
    b.Op("ActiveRagdoll", &AssignIk::ActiveRagdoll)
        .Op("ResetRagdoll", &AssignIk::ResetRagdoll)
        .Op("DisableRagdoll", &AssignIk::DisableRagdoll)
        .Op("OnLeftClipEnd", &AssignIk::OnLeftClipEnd)
        .Op("OnRightClipEnd", &AssignIk::OnRightClipEnd)
        .Field("animator", &AssignIk::animator)
        .Field("kickHandler", &AssignIk::kickHandler)
        .Property("mainBody", [](const AssignIk& c) { return TransformPath(c.mainBody); })
        .Property("fallen", [](const AssignIk& c) { return std::string(c.fallen() ? "true" : "false"); });
    engine::ClassInfo built = IKFields(b);
    return built;
  }();
  return info;
}

void AssignIk::Awake() {
  if (!player) player = &transform();
  animator = player->gameObject().GetComponent<engine::Animator>();
  myPosition = player->localPosition();
  myRotation = player->localRotation();
  // The root is left out because its own pose is held in myPosition and myRotation and is put back
  // separately.
  for (engine::Rigidbody* b : player->gameObject().GetComponentsInChildren<engine::Rigidbody>(true))
    if (&b->transform() != player)
      partPoses_.push_back({&b->transform(), {b->transform().localPosition(), b->transform().localRotation()}});
  // The rider starts under animation; the poses above are recorded before the bodies are switched.
  DisableRagdoll(false);
}

void AssignIk::DisableRagdoll(bool active) {
  if (player) SwitchRagdoll(player->gameObject(), active);
}

void AssignIk::ActiveRagdoll() {
  if (!player) return;
  fallen_ = true;
  // Knocked off mid-kick: the kick ends with the fall, so the foot on the ground kicks nobody.
  OnLeftClipEnd();
  OnRightClipEnd();
  DisableRagdoll(true);
  if (auto* a = player->gameObject().GetComponent<engine::Animator>()) {
    // The kick state is left while the animator is still on, so the rider does not come back in
    // the middle of a kick when ResetRagdoll enables it again.
    if ((a->currentState() == "LeftKick" || a->currentState() == "RightKick") && a->HasState("Ride")) a->Play("Ride");
    a->SetEnabled(false);
  }
  Invoke("ResetRagdoll", kRecoverySeconds);
}

void AssignIk::ResetRagdoll() {
  if (!player) return;
  if (auto* a = player->gameObject().GetComponent<engine::Animator>()) a->SetEnabled(true);
  DisableRagdoll(false);
  // A body taken back keeps its velocity for the next fall unless it is cleared here.
  for (engine::Rigidbody* b : player->gameObject().GetComponentsInChildren<engine::Rigidbody>(true)) {
    b->SetVelocity(engine::Vector3::zero());
    b->SetAngularVelocity(engine::Vector3::zero());
  }
  // On this path fallen_ stays true, although the animator is on again and the bodies are already
  // taken back from physics.
  if (!mainBody) {
    Debug::LogError("AssignIk on " + gameObject().name() + ": mainBody is not set; the rider stays where it fell");
    return;
  }
  // The saved pose is local, so the parent has to be set first; under another parent the same
  // numbers would put the rider somewhere else.
  player->SetParent(mainBody, false);
  player->SetLocalPosition(myPosition);
  player->SetLocalRotation(myRotation);
  // The parts are placed by local pose too, so each one follows the root back to the seat.
  for (auto& [part, pose] : partPoses_) {
    part->SetLocalPosition(pose.first);
    part->SetLocalRotation(pose.second);
  }
  fallen_ = false;
}

// Ends the left kick by clearing its flag and pointing the IK target back at the handler's
// leftFoot. ActiveRagdoll also calls it directly, so it must do no harm when no kick is running.
void AssignIk::OnLeftClipEnd() {
  if (!kickHandler) return;
  kickHandler->isLeftKicked = false;
  IKPoints.leftFoot = kickHandler->leftFoot;
}

void AssignIk::OnRightClipEnd() {
  if (!kickHandler) return;
  kickHandler->isRightKicked = false;
  IKPoints.rightFoot = kickHandler->rightFoot;
}

void AssignIk::OnAnimatorIK(int) { RunRiderIKPass(animator, ikActive, IKPoints); }

const engine::ClassInfo& AssignIk2::StaticClass() {
  static const engine::ClassInfo info = [] {
    auto b = engine::ClassInfo::Of<AssignIk2>("AssignIk2");
    b.Field("animator", &AssignIk2::animator);
    engine::ClassInfo built = IKFields(b);
    return built;
  }();
  return info;
}

// Records the seat pose as AssignIk does, but keeps no part poses and switches no bodies, as this
// rider has no fall to recover from.
void AssignIk2::Awake() {
  if (!player) player = &transform();
  animator = player->gameObject().GetComponent<engine::Animator>();
  myPosition = player->localPosition();
  myRotation = player->localRotation();
}

void AssignIk2::OnAnimatorIK(int) { RunRiderIKPass(animator, ikActive, IKPoints); }

}  // namespace game
