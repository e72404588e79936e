/*
 * Builds the bikes and riders that the kick tests put side by side. Both public makers create a
 * bike with its rigidbody, have Seat add the parts common to both kinds of rider, then attach the
 * component that poses the rider and link it to a KickHandler. The returned KickRider holds plain
 * pointers into the scene, so it is usable only while those objects live. The bike's body must
 * exist before Seat runs, because Seat looks it up and stores it.
 */
#include "kick_combat_fixture.h"

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/vehicle_controller.h"
#include "riders/assign_ik.h"
#include "riders/kick_handler.h"
#include "riders/kick_swing.h"
#include "riders/kicker.h"
#include "riders/player_detector.h"
#include "riders_fixture.h"

namespace game::testing {

using engine::AvatarIKGoal;
using engine::GameObject;
using engine::Vector3;

namespace {

// The position is set after parenting, so it is an offset from the parent.
GameObject& Child(GameObject& parent, const char* name, const Vector3& at) {
  GameObject& o = GameObject::Create(name, &parent.transform());
  o.transform().SetLocalPosition(at);
  return o;
}

engine::BoxCollider& Box(GameObject& o, const Vector3& size, const Vector3& centre, bool trigger) {
  auto& box = o.AddComponent<engine::BoxCollider>();
  box.size = size;
  box.center = centre;
  box.isTrigger = trigger;
  return box;
}

// Rider, feet and pegs common to both kinds of rider; the rider sits on "Main" under the bike.
KickRider Seat(GameObject& bike, bool isPlayer) {
  KickRider r;
  r.bike = &bike;
  r.bikeBody = bike.GetComponent<engine::Rigidbody>();
  // The trigger that boots must enter reaches 0.6 to each side of the bike. For a rival 1.4 to the
  // right it starts at x = 0.8, while the player's resting right boot ends at 0.22 + 0.1 = 0.32,
  // so only a swinging foot closes the gap.
  Box(Child(bike, "KickReciever", {}), {1.2f, 1.2f, 1.6f}, {0, 1.0f, 0}, true).gameObject().SetTag("KickReciever");
  GameObject& main = Child(bike, "Main", {0, 0.1f, -0.05f});
  GameObject& rider = Child(main, "Player", {});
  r.rider = &rider;
  r.animator = &rider.AddComponent<engine::Animator>();
  r.animator->SetController(engine::RiderAnimatorController());
  // The player's rigidbody and capsule go on Main, a rival's on the rider object itself. Code that
  // uses riderBody's transform therefore gets a different level of the hierarchy for each kind.
  GameObject& body = isPlayer ? main : rider;
  r.riderBody = &body.AddComponent<engine::Rigidbody>();
  r.riderBody->mass = 70;
  // Kinematic while seated, so physics does not pull the rider off the bike; the tests read this
  // flag to tell a seated rider from a fallen one.
  r.riderBody->isKinematic = true;
  auto& capsule = body.AddComponent<engine::CapsuleCollider>();
  capsule.center = {0, 1.1f, 0};
  capsule.radius = 0.25f;
  capsule.height = 1.3f;
  r.rightPeg = &Child(bike, "RightPeg", {0.22f, 0.32f, 0.15f}).transform();
  r.leftPeg = &Child(bike, "LeftPeg", {-0.22f, 0.32f, 0.15f}).transform();
  for (auto [name, goal, x] : {std::tuple{"RightFoot", AvatarIKGoal::RightFoot, 0.22f},
                               std::tuple{"LeftFoot", AvatarIKGoal::LeftFoot, -0.22f}}) {
    GameObject& foot = Child(rider, name, {x, 0.32f, 0.15f});
    Box(foot, {0.2f, 0.2f, 0.3f}, {}, true);
    foot.AddComponent<Kicker>().isPlayer = isPlayer;
    // Ties the foot object, with its trigger and Kicker, to the animator's goal for that side.
    r.animator->BindGoalBone(goal, &foot.transform());
  }
  return r;
}

KickHandler& Handler(KickRider& r, bool isPlayer) {
  auto& k = r.rider->AddComponent<KickHandler>();
  k.anim = r.animator;
  // The handler is given the pegs, not the foot objects: they are the targets the feet return to
  // when a kick ends.
  k.rightFoot = r.rightPeg;
  k.leftFoot = r.leftPeg;
  k.isPlayer = isPlayer;
  r.kick = &k;
  return k;
}

}  // namespace

KickRider MakePlayerRider(const Vector3& at) {
  GameObject& bike = MakeBike("PlayerBike", true, false);
  bike.SetTag("Player");
  bike.transform().SetPosition(at);
  KickRider r = Seat(bike, true);
  ControllerOf(bike).riderMount = &bike;
  auto& ride = r.rider->AddComponent<engine::RiderAnimation>();
  ride.animator = r.animator;
  // The rider's parent is Main, the object that holds the player's rigidbody and capsule.
  ride.rider = &r.rider->transform().parent()->gameObject();
  ride.ikTargets.rightFoot = r.rightPeg;
  ride.ikTargets.leftFoot = r.leftPeg;
  auto& sound = r.rider->AddComponent<engine::AudioSource>();
  sound.clip = engine::SoundLibrary::Get("Kick");
  // Keeps the source silent at the start, so a playing sound means that a kick was made.
  sound.playOnAwake = false;
  ride.kickHandler = &Handler(r, true);
  r.rider->AddComponent<KickSwing>();
  engine::Physics::IgnoreCollisionsWithin(bike.transform());
  return r;
}

KickRider MakeRival(const std::string& name, const Vector3& at, bool withZones) {
  GameObject& bike = GameObject::Create(name);
  bike.SetTag("enemy");
  bike.transform().SetPosition(at);
  auto& body = bike.AddComponent<engine::Rigidbody>();
  body.mass = 200;
  // No floor is built here, so gravity would make the bike drop during the test.
  body.useGravity = false;
  Box(bike, {0.5f, 0.8f, 1.9f}, {0, 0.8f, 0}, false);
  bike.AddComponent<engine::VehicleController>();
  bike.AddComponent<engine::AIVehicleController>();
  KickRider r = Seat(bike, false);
  auto& ik = r.rider->AddComponent<AssignIk>();
  ik.player = &r.rider->transform();
  ik.mainBody = r.rider->transform().parent();
  ik.IKPoints.rightFoot = r.rightPeg;
  ik.IKPoints.leftFoot = r.leftPeg;
  ik.kickHandler = &Handler(r, false);
  r.rider->AddComponent<KickSwing>();
  if (withZones) {
    // Each zone spans 0.6 to 2.0 out from the rival's centre, starting where the receiver ends. A
    // player 1.4 to the left of the rival is inside the left one.
    for (auto [zoneName, side, x] : {std::tuple{"LeftDetector", ColliderType::leftDetector, -1.3f},
                                     std::tuple{"RightDetector", ColliderType::rightDetector, 1.3f}}) {
      GameObject& zone = Child(*r.rider, zoneName, {x, 0.9f, 0});
      Box(zone, {1.4f, 1.6f, 2.6f}, {}, true);
      zone.AddComponent<PlayerDetector>().collide = side;
    }
  }
  // Comes after all the colliders have been added, so the bike's own feet, receiver and zones are
  // in place when it runs.
  engine::Physics::IgnoreCollisionsWithin(bike.transform());
  return r;
}

// For rivals only: a player's rider has no AssignIk, and the null result would be dereferenced.
AssignIk& IkOf(const KickRider& r) { return *r.rider->GetComponent<AssignIk>(); }
// The counterpart for the player, whose rider alone carries RiderAnimation.
engine::RiderAnimation& RideOf(const KickRider& r) { return *r.rider->GetComponent<engine::RiderAnimation>(); }

}  // namespace game::testing
