#include "scenes/race_scene_kicks.h"

#include <string>

#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/sound_library.h"
#include "platform/core/log.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"
#include "platform/vehicles/bike_table.h"
#include "core/game_manager.h"
#include "platform/vehicles/rider_animation.h"
#include "race/play.h"
#include "riders/assign_ik.h"
#include "riders/kick_handler.h"
#include "riders/kick_swing.h"
#include "riders/kicker.h"
#include "riders/player_detector.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::AvatarIKGoal;
using engine::Debug;
using engine::GameObject;
using engine::Transform;
using engine::Vector3;

namespace {

Transform* Below(GameObject& root, const char* path) { return root.transform().Find(path); }

// A point under `parent`, made once.
Transform& Point(GameObject& parent, const char* name, const Vector3& at) {
  if (Transform* existing = parent.transform().Find(name)) return *existing;
  GameObject& p = GameObject::Create(name, &parent.transform());
  p.transform().SetLocalPosition(at);
  return p.transform();
}

// The boot's trigger: the foot parts are scaled boxes, so the size is in the boot's own units.
void KickingFoot(Transform& foot, bool isPlayer) {
  if (foot.gameObject().GetComponent<Kicker>()) return;
  auto& box = foot.gameObject().AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {2.0f, 2.0f, 1.2f};
  // With the race's other triggers: the boot looks for kick receivers, never for the ground.
  foot.gameObject().layer = kTriggerLayer;
  foot.gameObject().AddComponent<Kicker>().isPlayer = isPlayer;
}

KickHandler& Handler(GameObject& rider, engine::Animator& animator, Transform& rightPeg, Transform& leftPeg,
                     bool isPlayer) {
  auto& handler = rider.AddComponent<KickHandler>();
  handler.anim = &animator;
  handler.rightFoot = &rightPeg;
  handler.leftFoot = &leftPeg;
  handler.isPlayer = isPlayer;
  return handler;
}

void ArmPlayerRider(GameObject& bike, const engine::BikeSpec& spec) {
  Transform* rider = Below(bike, "Main/Player");
  Transform* rightPeg = Below(bike, "RightPeg");
  Transform* leftPeg = Below(bike, "LeftPeg");
  auto* ride = rider ? rider->gameObject().GetComponent<engine::RiderAnimation>() : nullptr;
  auto* animator = rider ? rider->gameObject().GetComponent<engine::Animator>() : nullptr;
  if (!ride || !animator || !rightPeg || !leftPeg) {
    Debug::LogError("kick combat: bike " + bike.name() + " has no seated rider with pegs; it cannot kick");
    return;
  }
  if (rider->gameObject().GetComponent<KickHandler>()) return;
  GameObject& r = rider->gameObject();
  auto& sound = r.AddComponent<engine::AudioSource>();
  sound.clip = engine::SoundLibrary::Get("Kick");
  sound.playOnAwake = false;
  ride->kickHandler = &Handler(r, *animator, *rightPeg, *leftPeg, true);
  for (const char* foot : {"LeftFoot", "RightFoot"})
    if (Transform* f = Below(r, foot)) KickingFoot(*f, true);
  r.AddComponent<KickSwing>().reach = spec.kickReach;
}

// A zone beside the rider's seat that sees the player's bike just when the rival's kick can
// land on it: from just clear of its own bike out to where its boot, swung out from the peg
// (0.22 m out), still meets the receiver of a bike whose body the zone touches. A zone wider
// than the reach starts kicks that cannot land and leaves the rival's leg out when the
// player's kick comes; one much longer than the seat kicks at a bike not yet alongside. The
// autopilot's kick buttons use the same reach (the player's kick lands as far out).
void SideZone(GameObject& rider, const char* name, ColliderType side, float reach) {
  constexpr float kInner = 0.5f;
  constexpr float kZoneLength = 1.0f;
  // Reaching this much further back than the seat: a bike coming past fast (off the start,
  // 10 to 17 m/s quicker) has drawn level by the time the swung boot is out, instead of
  // being gone; one coming past slowly is still alongside when it is.
  constexpr float kLead = 0.7f;
  const float width = 0.22f + reach + kReceiverWidth / 2 - kBikeBodyWidth / 2 - kInner;
  GameObject& zone = GameObject::Create(name, &rider.transform());
  zone.layer = kTriggerLayer;
  const float x = kInner + width / 2;
  zone.transform().SetLocalPosition({side == ColliderType::leftDetector ? -x : x, 0.9f, -kLead / 2});
  auto& box = zone.AddComponent<engine::BoxCollider>();
  box.isTrigger = true;
  box.size = {width, 1.6f, kZoneLength + kLead};
  zone.AddComponent<PlayerDetector>().collide = side;
}

void ArmRival(GameObject& bike, const engine::BikeSpec& spec) {
  Transform* main = Below(bike, "Main");
  Transform* rider = Below(bike, "Main/Player");
  Transform* handlebar = Below(bike, "Model/Handlebar");
  auto* animator = rider ? rider->gameObject().GetComponent<engine::Animator>() : nullptr;
  if (!main || !animator || !handlebar) {
    Debug::LogError("kick combat: rival " + bike.name() + " has no rider on a bike model; it cannot kick");
    return;
  }
  GameObject& r = rider->gameObject();
  if (r.GetComponent<AssignIk>()) return;

  // The ragdoll: one body for the rider, simulated only while it is down.
  auto& body = r.AddComponent<engine::Rigidbody>();
  body.mass = 70;
  body.isKinematic = true;
  auto& capsule = r.AddComponent<engine::CapsuleCollider>();
  capsule.center = {0, 1.15f, 0};
  capsule.radius = 0.25f;
  capsule.height = 1.3f;

  animator->BindGoalBone(AvatarIKGoal::LeftHand, Below(r, "LeftHand"));
  animator->BindGoalBone(AvatarIKGoal::RightHand, Below(r, "RightHand"));
  animator->BindGoalBone(AvatarIKGoal::LeftFoot, Below(r, "LeftFoot"));
  animator->BindGoalBone(AvatarIKGoal::RightFoot, Below(r, "RightFoot"));
  Transform& rightPeg = Point(bike, "RightPeg", {0.22f, 0.42f, 0.2f});
  Transform& leftPeg = Point(bike, "LeftPeg", {-0.22f, 0.42f, 0.2f});

  auto& ik = r.AddComponent<AssignIk>();
  ik.player = rider;
  ik.mainBody = main;
  ik.IKPoints = {&Point(handlebar->gameObject(), "RightGrip", {0.3f, 0, 0}),
                 &Point(handlebar->gameObject(), "LeftGrip", {-0.3f, 0, 0}), &rightPeg, &leftPeg};
  ik.kickHandler = &Handler(r, *animator, rightPeg, leftPeg, false);
  for (const char* foot : {"LeftFoot", "RightFoot"})
    if (Transform* f = Below(r, foot)) KickingFoot(*f, false);
  r.AddComponent<KickSwing>().reach = spec.kickReach;
  SideZone(r, "LeftDetector", ColliderType::leftDetector, spec.kickReach);
  SideZone(r, "RightDetector", ColliderType::rightDetector, spec.kickReach);
}

// The kick buttons kick with whichever bike the race gave the player.
void BindKickButton(GameObject& button, bool right) {
  auto* b = button.GetComponent<engine::Button>();
  if (!b) {
    Debug::LogError("kick combat: kick control " + button.name() + " is not a button");
    return;
  }
  b->onClick.AddListener([right] {
    play* race = play::playScript;
    GameObject* bike = race ? race->myBike : nullptr;
    auto* handler = bike ? bike->GetComponentInChildren<KickHandler>() : nullptr;
    if (!handler) {
      Debug::LogError("kick combat: the player's bike has no kick handler");
      return;
    }
    right ? handler->RightKick() : handler->LeftKick();
  });
}

// The kick controls follow the bike the race gives the player: KickController shows the
// pair of bike 1, 2 or 3 from "currentBike", so the choice is stored there; the pairs sit in
// the same place, so every other pair starts hidden. Bike 4 has no pair of its own and
// KickController enables none for it: the scene keeps the first pair shown for it.
void ChooseKickControls(const std::vector<GameObject*>& buttons) {
  const int bike = engine::PlayerPrefs::GetInt("thatbike", 1);
  if (engine::PlayerPrefs::GetInt("currentBike", 0) != bike || !engine::PlayerPrefs::HasKey("currentBike"))
    engine::PlayerPrefs::SetInt("currentBike", bike);
  const bool ownPair = bike >= 1 && bike <= 3;
  for (size_t i = 0; i < buttons.size(); ++i)
    if (buttons[i]) buttons[i]->SetActive(!ownPair && i < 2);
}

}  // namespace

void AttachKickCombat(RaceSceneParts& parts) {
  if (!parts.controller) {
    Debug::LogError("kick combat: the race scene has no race controller");
    return;
  }
  play& race = *parts.controller;
  // Each rider kicks as far as its bike's table says.
  const engine::BikeTable& table = engine::Bikes();
  for (size_t i = 0; i < race.bikes.size(); ++i)
    if (race.bikes[i]) ArmPlayerRider(*race.bikes[i], table.Bike(static_cast<int>(i) + 1));
  for (size_t i = 0; i < race.aiBikes.size(); ++i)
    if (race.aiBikes[i]) ArmRival(*race.aiBikes[i], table.Bike(RivalBikeNumber(GameManager::currentLevel, i)));
  // A rider down on its own bike must not fight the bike's collider.
  for (const auto* list : {&race.bikes, &race.aiBikes})
    for (GameObject* bike : *list)
      if (bike) engine::Physics::IgnoreCollisionsWithin(bike->transform());
  ChooseKickControls(parts.kickButtons);
  // Left then right, a pair per bike that kicks.
  for (size_t i = 0; i < parts.kickButtons.size(); ++i)
    if (GameObject* button = parts.kickButtons[i]) BindKickButton(*button, i % 2 == 1);
}

}  // namespace game
