// The four rideable bikes, each with its rider, and the three rival bikes.
#include <algorithm>
#include <memory>

#include "cameras/orbit_cameras.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "core/game_manager.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/bike_table.h"
#include "platform/vehicles/rider_animation.h"
#include "platform/vehicles/vehicle_controller.h"
#include "race/play.h"
#include "riders/lean_with_bike.h"
#include "riders/race_tally.h"
#include "scenes/race_scene_models.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vector3;

namespace {

constexpr Color kBikePaint[4] = {{0.85f, 0.1f, 0.1f}, {0.1f, 0.35f, 0.85f}, {0.1f, 0.65f, 0.2f}, {0.95f, 0.55f, 0.05f}};
constexpr Color kRiderSuit[4] = {{0.15f, 0.15f, 0.15f}, {0.9f, 0.9f, 0.9f}, {0.2f, 0.2f, 0.5f}, {0.4f, 0.1f, 0.1f}};
constexpr Color kRivalPaint[3] = {{0.5f, 0.1f, 0.6f}, {0.9f, 0.85f, 0.1f}, {0.1f, 0.6f, 0.7f}};
constexpr Color kPlayerMarker{1.0f, 0.85f, 0.0f};
constexpr Color kRivalMarker{0.9f, 0.1f, 0.1f};

// Body, collider and the kick receiver every bike has.
GameObject& BikeBody(const std::string& name, const char* tag) {
  GameObject& bike = GameObject::Create(name);
  bike.SetTag(tag);
  auto& body = bike.AddComponent<engine::Rigidbody>();
  body.mass = 200;
  auto& box = bike.AddComponent<engine::BoxCollider>();
  box.size = {kBikeBodyWidth, 0.8f, 1.9f};
  box.center = {0, 0.8f, 0};
  GameObject& receiver = GameObject::Create("KickReciever", &bike.transform());
  receiver.SetTag("KickReciever");
  receiver.layer = kTriggerLayer;
  auto& zone = receiver.AddComponent<engine::BoxCollider>();
  zone.isTrigger = true;
  // Not much wider than the bike: a kick has to swing out to land, whoever kicks.
  // From just above the ground to above the seat: a boot swung out from its peg (0.42 m up)
  // sinks as the bikes lean and must still meet it.
  zone.size = {kReceiverWidth, 1.4f, 1.6f};
  zone.center = {0, 0.9f, 0};
  return bike;
}

std::shared_ptr<const engine::AnimatorController> RiderController() {
  static std::shared_ptr<const engine::AnimatorController> shared = engine::RiderAnimatorController();
  return shared;
}

// The rider: "Main" is what falls off; "Player" under it carries the animator.
GameObject& Rider(GameObject& bike, const Color& suit) {
  GameObject& main = GameObject::Create("Main", &bike.transform());
  GameObject& rider = GameObject::Create("Player", &main.transform());
  rider.AddComponent<engine::Animator>().SetController(RiderController());
  BuildRiderModel(rider, suit, RaceModelCopy());
  return main;
}

engine::Transform* Part(GameObject& root, const char* path) { return root.transform().Find(path); }

// The player's rider is seated by IK on the grips and pegs, falls as one body when hit or
// when it runs into something, and is put back after its rest time.
void SeatPlayerRider(GameObject& bike, GameObject& main, GameObject& handlebar) {
  auto& body = main.AddComponent<engine::Rigidbody>();
  body.mass = 70;
  body.isKinematic = true;
  auto& capsule = main.AddComponent<engine::CapsuleCollider>();
  capsule.center = {0, 1.2f, 0};
  capsule.radius = 0.25f;
  capsule.height = 1.4f;

  auto grip = [&](const char* name, float x) {
    GameObject& g = GameObject::Create(name, &handlebar.transform());
    g.transform().SetLocalPosition({x, 0, 0});
    return &g.transform();
  };
  auto peg = [&](const char* name, float x) {
    GameObject& g = GameObject::Create(name, &bike.transform());
    g.transform().SetLocalPosition({x, 0.42f, 0.2f});
    return &g.transform();
  };
  GameObject& player = main.transform().Find("Player")->gameObject();
  auto* animator = player.GetComponent<engine::Animator>();
  animator->BindGoalBone(engine::AvatarIKGoal::LeftHand, Part(player, "LeftHand"));
  animator->BindGoalBone(engine::AvatarIKGoal::RightHand, Part(player, "RightHand"));
  animator->BindGoalBone(engine::AvatarIKGoal::LeftFoot, Part(player, "LeftFoot"));
  animator->BindGoalBone(engine::AvatarIKGoal::RightFoot, Part(player, "RightFoot"));

  auto& ride = player.AddComponent<engine::RiderAnimation>();
  ride.animator = animator;
  ride.rider = &main;
  ride.ikTargets = {grip("RightGrip", 0.3f), grip("LeftGrip", -0.3f), peg("RightPeg", 0.22f), peg("LeftPeg", -0.22f)};
  ride.crashOnImpactAllowed = [] { return !GameManager::Instance().level_completed; };
}

void PlayerBike(RaceSceneParts& parts, play& p, size_t i) {
  GameObject& bike = BikeBody(RaceNumbered("Bike", i + 1), "Player");
  bike.SetActive(false);  // the controller shows the chosen one
  auto& controller = bike.AddComponent<engine::BikeController>();
  engine::ApplyBikeSpec(engine::Bikes().Bike(static_cast<int>(i) + 1), controller);
  GameObject& handlebar = BuildBikeModel(bike, static_cast<int>(i), kBikePaint[i], RaceModelCopy());
  controller.leanPivot = &bike.transform().Find("Model")->gameObject();
  GameObject& rider = Rider(bike, kRiderSuit[i]);
  // The rider sits straight on the bike: a fallen rider is put back as a direct child.
  controller.riderMount = &bike;
  SeatPlayerRider(bike, rider, handlebar);
  // Seated, the rider leans into the bends with the bike's model.
  rider.AddComponent<LeanWithBike>().pivot = &controller.leanPivot->transform();
  parts.handlebars.push_back(&handlebar);

  GameObject& exhaust = GameObject::Create("Exhaust", &bike.transform());
  exhaust.transform().SetLocalPosition({0.18f, 0.45f, -0.95f});
  exhaust.transform().SetLocalRotation(engine::Quaternion::Euler(-10, 180, 0));
  auto& smoke = exhaust.AddComponent<engine::ParticleSystem>();
  smoke.playOnAwake = false;
  smoke.startColor = {0.6f, 0.6f, 0.6f, 0.5f};
  smoke.startLifetime = 0.8f;
  smoke.startSpeed = 2.0f;
  smoke.startSize = 0.25f;
  smoke.emissionRate = 30.0f;
  smoke.shapeAngle = 10.0f;
  smoke.shapeRadius = 0.05f;
  exhaust.AddComponent<engine::ParticleSystemRenderer>();
  parts.exhausts.push_back(&exhaust);

  // The finish camera circles the bike once it has crossed the line.
  GameObject& finishCam = GameObject::Create("RotateCam", &bike.transform());
  finishCam.SetActive(false);
  GameObject& lens = GameObject::Create("Camera", &finishCam.transform());
  lens.transform().SetLocalPosition({3.5f, 2.0f, 4.5f});
  lens.transform().LookAt(bike.transform().TransformPoint({0, 1, 0}));
  auto& cam = lens.AddComponent<engine::Camera>();
  cam.depth = 2;
  cam.cullingMask &= ~(1 << kMapIconLayer);
  // Shown at the finish: it circles where the bike crossed and keeps the bike in sight.
  lens.AddComponent<camerascript>().car = &bike;
  lens.AddComponent<camscr>().bike = &bike;

  GameObject& confetti = GameObject::Create("Particles", &bike.transform());
  confetti.SetActive(false);
  confetti.transform().SetLocalPosition({0, 2.5f, 0});
  confetti.transform().SetLocalRotation(engine::Quaternion::Euler(-90, 0, 0));
  auto& burst = confetti.AddComponent<engine::ParticleSystem>();
  burst.startColor = {1.0f, 0.85f, 0.2f};
  burst.startLifetime = 2.0f;
  burst.startSpeed = 6.0f;
  burst.startSize = 0.2f;
  burst.gravityModifier = 0.5f;
  burst.emissionRate = 60.0f;
  confetti.AddComponent<engine::ParticleSystemRenderer>();

  BuildMapMarker(bike, kPlayerMarker);
  p.bikes.push_back(&bike);
  p.bikerPalvis.push_back(&rider);
}

void RivalBike(play& p, size_t i) {
  GameObject& bike = BikeBody(RaceNumbered("Rival", i + 1), "enemy");
  engine::ApplyBikeSpec(engine::Bikes().Bike(RivalBikeNumber(GameManager::currentLevel, i)),
                       bike.AddComponent<engine::VehicleController>());
  bike.AddComponent<engine::AIVehicleController>();
  BuildBikeModel(bike, static_cast<int>(i), kRivalPaint[i], RaceModelCopy());
  static const char* const kNumbers[] = {"17", "42", "88"};
  AddRaceNumber(bike, kNumbers[i % 3]);
  Rider(bike, kRivalPaint[i]);
  BuildMapMarker(bike, kRivalMarker);
  p.aiBikes.push_back(&bike);
}

}  // namespace

// The rivals ride the garage's bikes too, a different line-up from one level to the next.
int RivalBikeNumber(int level, size_t rival) {
  const int count = std::max(static_cast<int>(engine::Bikes().bikes.size()), 1);
  return (std::max(level, 0) + static_cast<int>(rival) + 1) % count + 1;
}

// Level 0 forgiving, level 14 sharp, evenly between; the top speed stays the level's.
float RivalSkill(int level) { return std::clamp(static_cast<float>(level) / 14.0f, 0.0f, 1.0f); }

void BuildRaceBikes(RaceSceneParts& parts) {
  play& p = *parts.controller;
  for (size_t i = 0; i < 4; ++i) PlayerBike(parts, p, i);
  for (size_t i = 0; i < 3; ++i) RivalBike(p, i);
  // The rivals race everyone on the road, sharper as the levels go on.
  std::vector<GameObject*> traffic = p.bikes;
  traffic.insert(traffic.end(), p.aiBikes.begin(), p.aiBikes.end());
  for (GameObject* rival : p.aiBikes)
    if (auto* ai = rival->GetComponent<engine::AIVehicleController>()) {
      ai->traffic = traffic;
      ai->skill = RivalSkill(GameManager::currentLevel);
    }
  // Overtakes between the player and the rivals, for the race report.
  GameObject::Create("RaceTally").AddComponent<OvertakeCounter>();
}

}  // namespace game
