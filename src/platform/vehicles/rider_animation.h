#pragma once
// The player's rider on the motorbike (motorbike physics package): seated by IK on the bike,
// thrown off as a ragdoll by a hit (ActiveRagdoll, taken on the next frame) or by running
// into something at speed, and put back on the seat once `restTime` has passed, the bike
// righted if it went down. While seated it keeps the rider in its saved seat pose and feeds
// its animator the ride: "Speed" (km/h), "Steer" (-1..1), "Lean" (degrees), "Grounded".
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace engine {

class Animator;
class AnimatorController;
class AudioSource;
class BikeController;
class Collider;
class GameObject;
class RiderKickHandler;
class Rigidbody;
class Transform;

// The four IK targets of a rider; any may be empty (that goal is then left to the animation).
struct RiderIKTargets {
  Transform* rightHand = nullptr;
  Transform* leftHand = nullptr;
  Transform* rightFoot = nullptr;
  Transform* leftFoot = nullptr;
};

class RiderAnimation : public Component {
  ENGINE_COMPONENT(RiderAnimation)
 public:
  Animator* animator = nullptr;          // the rider's; its object's or a child's when not set
  RiderIKTargets ikTargets;
  bool ikActive = true;
  RiderKickHandler* kickHandler = nullptr;
  GameObject* rider = nullptr;           // the object thrown off and seated again; this one when not set
  GameObject* eventPoint = nullptr;      // where the crash ray starts; the rider when not set
  AudioSource* crashSound = nullptr;     // played when a crash throws the rider off the bike
  float restTime = 5;                    // seconds a fallen rider stays down
  float crashSpeed = 50;                 // km/h above which running into something throws the rider
  // The game's say on whether running into things still throws the rider (not once the race is won).
  std::function<bool()> crashOnImpactAllowed;

  // Raises the hit request: the rider falls on the next frame.
  void ActiveRagdoll();
  // Ragdoll switch: `active` true hands the rider's bodies to physics (and enables its solid
  // colliders); false makes them kinematic and disables those colliders. Triggers stay as they are.
  void DisableRagdoll(bool active);
  // End-of-kick animation events.
  void OnLeftClipEnd();
  void OnRightClipEnd();

  bool hitRequest() const { return hitRequest_; }
  float restTimer() const { return restTimer_; }
  bool fallen() const { return restTimer_ > 0; }
  // Down, or about to go down this frame: no kick can start or land.
  bool down() const { return hitRequest_ || restTimer_ > 0; }
  BikeController* bike() const { return bike_; }
  Vector3 seatPosition() const { return seatPosition_; }
  Quaternion seatRotation() const { return seatRotation_; }

  void Awake() override;
  void Update() override;
  void OnAnimatorIK(int layer) override;

 private:
  GameObject& Rider();
  void Fall();
  void Restore();
  bool CrashRayHits();
  void FeedAnimator();

  BikeController* bike_ = nullptr;
  Vector3 seatPosition_;
  Quaternion seatRotation_;
  bool hitRequest_ = false;
  float restTimer_ = 0;
  // DisableRagdoll's lists of the rider's bodies and colliders, kept while the rider's tree
  // keeps its make-up (its subtree structure stamp: children, components, their switches).
  struct RagdollParts {
    const GameObject* rider = nullptr;
    uint64_t serial = 0, structureStamp = 0;
    std::vector<Rigidbody*> bodies;
    std::vector<Collider*> colliders;
  };
  RagdollParts ragdoll_;
  bool ragdollInUse_ = false;  // a call made from a component switched there gathers its own
};

// The package's own riding states for a rider's animator: "Ride" and "Air" (by "Grounded"),
// "LeftKick" and "RightKick" (by their triggers, ending in OnLeftClipEnd / OnRightClipEnd),
// and "Win" (by its trigger); parameters "Speed", "Steer", "Lean", "Grounded".
std::shared_ptr<AnimatorController> RiderAnimatorController();

}  // namespace engine
