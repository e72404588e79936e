/*
 * Switches a rider between sitting on the bike, moved by the animator, and lying as a ragdoll.
 * Update is the hub: a fall comes from a request left by ActiveRagdoll or from a ray that strikes
 * something ahead, restTimer_ then counts down the rest, and once it is at 0 Restore puts the
 * rider back in the seat pose recorded by Awake. Restore and FeedAnimator go on running every
 * frame while the rider sits.
 */
#include "platform/vehicles/rider_animation.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/bike_chassis.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/rider_kick_handler.h"

namespace engine {

const ClassInfo& RiderAnimation::StaticClass() {
  // The kick states in RiderAnimatorController name OnLeftClipEnd and OnRightClipEnd as their end
  // events, so the strings here and there must match.
  static const ClassInfo info =
      ClassInfo::Of<RiderAnimation>("RiderAnimation")
          .Op("ActiveRagdoll", &RiderAnimation::ActiveRagdoll)
          .Op("DisableRagdoll", &RiderAnimation::DisableRagdoll)
          .Op("OnLeftClipEnd", &RiderAnimation::OnLeftClipEnd)
          .Op("OnRightClipEnd", &RiderAnimation::OnRightClipEnd)
          .Field("restTime", &RiderAnimation::restTime)
          .Field("crashSpeed", &RiderAnimation::crashSpeed)
          .Field("ikActive", &RiderAnimation::ikActive)
          .Field("rider", &RiderAnimation::rider)
          .Field("eventPoint", &RiderAnimation::eventPoint)
          .Field("animator", &RiderAnimation::animator)
          .Property("hitRequest", [](const RiderAnimation& r) { return std::string(r.hitRequest() ? "true" : "false"); })
          .Property("restTimer", [](const RiderAnimation& r) { return FormatFloat(r.restTimer()); });
  return info;
}

GameObject& RiderAnimation::Rider() { return rider ? *rider : gameObject(); }

void RiderAnimation::Awake() {
  if (!animator) animator = gameObject().GetComponentInChildren<Animator>(true);
  bike_ = gameObject().GetComponentInParent<BikeController>();
  Transform& r = Rider().transform();
  // The rider must be in its seat when this runs: Restore sets this local pose again on every
  // seated frame.
  seatPosition_ = r.localPosition();
  seatRotation_ = r.localRotation();
  DisableRagdoll(false);
}

// Only leaves a mark; the next Update makes the rider fall, so several requests before it cause a
// single fall.
void RiderAnimation::ActiveRagdoll() { hitRequest_ = true; }

// Passing true turns the ragdoll on: the bodies stop being kinematic and the solid colliders are
// enabled. False does the reverse, and triggers keep their state either way.
void RiderAnimation::DisableRagdoll(bool active) {
  // Runs every frame a rider sits: the lists are gathered again only when the rider's tree
  // changed its make-up since (a switch made below raises that stamp too, so the next call
  // gathers afresh).
  GameObject& r = Rider();
  Transform& top = r.transform();
  if (!top.reportsChanges()) top.ReportChangesUp();
  RagdollParts own;
  // A call nested inside the loops below gathers into lists of its own; refilling ragdoll_ at that
  // point would change the vectors the outer call is still walking through.
  RagdollParts& parts = ragdollInUse_ ? own : ragdoll_;
  // The pointer alone could match a new rider created at an old one's address, hence the serial as
  // well.
  if (parts.rider != &r || parts.serial != r.serial() || parts.structureStamp != top.subtreeStructureStamp()) {
    r.GetComponentsInChildren<Rigidbody>(parts.bodies, true);
    r.GetComponentsInChildren<Collider>(parts.colliders, true);
    parts.rider = &r;
    parts.serial = r.serial();
    parts.structureStamp = top.subtreeStructureStamp();
  }
  const bool outer = !ragdollInUse_;
  ragdollInUse_ = true;
  for (Rigidbody* b : parts.bodies) b->isKinematic = !active;
  for (size_t i = 0; i < parts.colliders.size(); ++i) {
    Collider* c = parts.colliders[i];
    if (!c->isTrigger) c->SetEnabled(active);
  }
  // Only the outermost call clears the mark; a nested one doing so would open the shared lists too
  // early.
  if (outer) ragdollInUse_ = false;
}

void RiderAnimation::OnLeftClipEnd() {
  if (!kickHandler) return;
  kickHandler->EndLeftKick();
  // Sends the foot's IK target back to its rest, where OnAnimatorIK picks it up.
  ikTargets.leftFoot = kickHandler->LeftFootRest();
}

void RiderAnimation::OnRightClipEnd() {
  if (!kickHandler) return;
  kickHandler->EndRightKick();
  ikTargets.rightFoot = kickHandler->RightFootRest();
}

void RiderAnimation::Fall() {
  // A rider on the ground kicks nobody: the kick in progress ends here and the foot goes dead.
  OnLeftClipEnd();
  OnRightClipEnd();
  // Leaves the kick state by hand, because the animator is switched off below and the kick cannot
  // run to its own exit. HasState allows for a controller without a Ride state.
  if (animator && (animator->currentState() == "LeftKick" || animator->currentState() == "RightKick") &&
      animator->HasState("Ride"))
    animator->Play("Ride");
  DisableRagdoll(true);
  if (animator) animator->SetEnabled(false);
  if (bike_) bike_->crashed = true;
  restTimer_ = restTime;
}

void RiderAnimation::Restore() {
  if (animator && !animator->enabled()) animator->SetEnabled(true);
  DisableRagdoll(false);
  Transform& r = Rider().transform();
  // An impact leaves the rider without a parent, so the mount comes first: the seat pose set next
  // is relative to it.
  if (bike_ && bike_->riderMount && r.parent() != &bike_->riderMount->transform())
    r.SetParent(&bike_->riderMount->transform(), false);
  r.SetLocalPosition(seatPosition_);
  r.SetLocalRotation(seatRotation_);
  // Happens once per crash, since the flag is cleared at the end. The bike is stood up on its
  // present heading, and its spin is zeroed so that the tumble does not carry on.
  if (bike_ && bike_->crashed) {
    if (auto* body = bike_->gameObject().GetComponent<Rigidbody>()) {
      body->AddForce(Vector3::up() * 10000);
      body->SetRotation(HeadingOnly(body->rotation()));
      body->SetAngularVelocity(Vector3::zero());
    } else {
      Transform& t = bike_->transform();
      t.SetRotation(HeadingOnly(t.rotation()));
    }
    bike_->crashed = false;
  }
}

bool RiderAnimation::CrashRayHits() {
  if (!bike_ || bike_->speed() <= crashSpeed) return false;
  Transform& from = eventPoint ? eventPoint->transform() : Rider().transform();
  // On the ground the ray runs straight ahead; in the air it dips by 0.25 in 1, about 14 degrees,
  // so ground coming up in front of a falling bike counts too.
  Vector3 dir = bike_->grounded() ? from.forward() : from.TransformDirection(Vector3{0, -0.25f, 1}).normalized();
  Transform& own = bike_->transform().root();
  Transform& riderRoot = Rider().transform();
  for (const RaycastHit& hit : Physics::RaycastAll(from.position(), dir, 1.0f, Physics::kDefaultRaycastLayers,
                                                   QueryTriggerInteraction::Ignore, &own)) {
    Transform& t = hit.collider->transform();
    if (&t == &riderRoot || t.IsChildOf(riderRoot)) continue;  // the rider's own parts, off the bike
    return true;
  }
  return false;
}

void RiderAnimation::FeedAnimator() {
  if (!animator || !animator->enabled() || !bike_) return;
  // Each parameter is looked up first, so a controller that lacks some of them still gets the
  // rest.
  if (animator->HasParameter("Speed")) animator->SetFloat("Speed", bike_->speed());
  if (animator->HasParameter("Steer")) animator->SetFloat("Steer", bike_->steering);
  if (animator->HasParameter("Lean")) animator->SetFloat("Lean", bike_->lean());
  if (animator->HasParameter("Grounded")) animator->SetBool("Grounded", bike_->grounded());
}

void RiderAnimation::Update() {
  // Only a rider seated as the frame begins crashes: a fallen one's ray would keep hitting
  // the ground it lies on and keep it down for as long as the riderless bike rolls on.
  const bool seated = restTimer_ <= 0;
  // seated was read before this countdown, so on the frame the timer runs out the rider is put
  // back but not tested for a crash until the next one.
  if (restTimer_ > 0) restTimer_ = std::max(0.0f, restTimer_ - Time::deltaTime);
  if (hitRequest_) {
    // A request counts even when the rider is already down, and starts the rest over.
    hitRequest_ = false;
    Fall();
  } else if (seated && (!crashOnImpactAllowed || crashOnImpactAllowed()) && CrashRayHits()) {
    Fall();
    GameObject& r = Rider();
    // Only an impact parts the rider from the bike; a requested fall leaves it under its parent.
    if (r.transform().parent()) {
      if (crashSound) crashSound->Play();
      r.transform().SetParent(nullptr, true);
    }
  }
  // With a restTime of 0 the rider falls and is restored within the same call.
  if (restTimer_ <= 0) {
    Restore();
    FeedAnimator();
  }
}

void RiderAnimation::OnAnimatorIK(int) {
  // A fallen rider's animator is off, so the hand and foot targets do not pull on the ragdoll.
  if (!animator || !animator->enabled()) return;
  if (!ikActive) {
    animator->SetIKPositionWeight(AvatarIKGoal::RightHand, 0);
    animator->SetIKRotationWeight(AvatarIKGoal::RightHand, 0);
    return;
  }
  for (AvatarIKGoal g : {AvatarIKGoal::RightHand, AvatarIKGoal::LeftHand, AvatarIKGoal::RightFoot, AvatarIKGoal::LeftFoot}) {
    animator->SetIKPositionWeight(g, 1);
    animator->SetIKRotationWeight(g, 1);
  }
  if (Transform* t = ikTargets.leftHand) {
    animator->SetIKPosition(AvatarIKGoal::LeftHand, t->position());
    animator->SetIKRotation(AvatarIKGoal::LeftHand, t->rotation());
  }
  if (Transform* t = ikTargets.rightHand) {
    animator->SetIKPosition(AvatarIKGoal::RightHand, t->position());
    animator->SetIKRotation(AvatarIKGoal::RightHand, t->rotation());
  }
  if (Transform* t = ikTargets.rightFoot) animator->SetIKPosition(AvatarIKGoal::RightFoot, t->position());
  if (Transform* t = ikTargets.leftFoot) animator->SetIKPosition(AvatarIKGoal::LeftFoot, t->position());
}

}  // namespace engine

namespace engine {

std::shared_ptr<AnimatorController> RiderAnimatorController() {
  auto c = std::make_shared<AnimatorController>("Rider");
  // FeedAnimator looks for exactly these names, and a renamed parameter would quietly stop being
  // fed. Grounded starts true so that the rider does not go to Air before the first values arrive.
  c->AddFloat("Speed").AddFloat("Steer").AddFloat("Lean").AddBool("Grounded", true);
  c->AddTrigger("LeftKick").AddTrigger("RightKick").AddTrigger("Win");
  c->AddState("Ride", 1.0f, true);
  c->AddState("Air", 0.8f, true);
  c->AddState("LeftKick", 0.6f, false).AddEventAtEnd("OnLeftClipEnd");
  c->AddState("RightKick", 0.6f, false).AddEventAtEnd("OnRightClipEnd");
  c->AddState("Win", 2.0f, false);
  c->AddTransition("Ride", "Air").IfNot("Grounded");
  c->AddTransition("Air", "Ride").If("Grounded");
  c->AddTransition("", "LeftKick").If("LeftKick");
  c->AddTransition("", "RightKick").If("RightKick");
  // A kick that ends in the air passes through Ride, whose own transition then leads on to Air.
  c->AddTransition("LeftKick", "Ride").ExitTime(1.0f);
  c->AddTransition("RightKick", "Ride").ExitTime(1.0f);
  c->AddTransition("", "Win").If("Win");
  return c;
}

}  // namespace engine
