// The race's feel over the HUD: the view widening and streaks at speed, a flash, a caption
// and sparks when a rider goes down, and confetti at the finish. A canvas of its own above the race's, taking no
// touches, so it never covers a control.
#include "core/game_manager.h"
#include "feel/finish_burst.h"
#include "feel/knockdown_flash.h"
#include "feel/speed_feel.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/particle_system.h"
#include "platform/ui/ui_factory.h"
#include "platform/vehicles/bike_controller.h"
#include "platform/vehicles/rider_animation.h"
#include "race/play.h"
#include "riders/assign_ik.h"
#include "scenes/race_scene_parts.h"

namespace game {

namespace {

using engine::GameObject;

// The player's bike of this race (the controller picks it at the start).
GameObject* PlayerBike() { return play::playScript ? play::playScript->myBike : nullptr; }

void BuildSpeedFeel(GameObject& layer, const RaceSceneParts& parts) {
  auto& feel = layer.AddComponent<SpeedFeel>();
  play* p = parts.controller;
  feel.camera = p->m_camera ? p->m_camera->GetComponent<engine::Camera>() : nullptr;
  feel.speedFraction = [] {
    GameObject* bike = PlayerBike();
    auto* c = bike ? bike->GetComponent<engine::BikeController>() : nullptr;
    return c && c->maxSpeed > 0 ? c->speed() / c->maxSpeed : 0.0f;
  };
}

void BuildKnockdowns(GameObject& layer, const RaceSceneParts& parts) {
  engine::Image& flash = engine::ui::CreateImage("KnockFlash", layer.transform(), {0, 0}, {0, 0}, {1, 1, 1, 0});
  flash.rectTransform()->Set({0, 0}, {1, 1}, {0, 0}, {0, 0});
  flash.raycastTarget = false;
  engine::Text& caption =
      engine::ui::CreateLabel("KnockCaption", layer.transform(), "", {0, 140}, {700, 90}, 64, engine::Color::white());
  caption.fontStyle = engine::FontStyle::Bold;

  GameObject& sparksObject = GameObject::Create("KickSparks");
  auto& sparks = sparksObject.AddComponent<engine::ParticleSystem>();
  sparks.playOnAwake = false;
  sparks.loop = false;
  sparks.emissionEnabled = false;
  sparks.startColor = {1.0f, 0.75f, 0.2f, 1.0f};
  sparks.startLifetime = 0.5f;
  sparks.startSpeed = 6.0f;
  sparks.startSize = 0.08f;
  sparks.gravityModifier = 1.0f;
  sparks.shapeAngle = 70.0f;
  sparks.shapeRadius = 0.2f;
  sparks.maxParticles = 120;
  sparksObject.AddComponent<engine::ParticleSystemRenderer>();

  auto& knock = layer.AddComponent<KnockdownFlash>();
  knock.flash = &flash;
  knock.caption = &caption;
  knock.sparks = &sparks;
  knock.Watch({[] {
                 GameObject* bike = PlayerBike();
                 auto* rider = bike ? bike->GetComponentInChildren<engine::RiderAnimation>(true) : nullptr;
                 return rider && rider->fallen();
               },
               [] {
                 GameObject* bike = PlayerBike();
                 return bike ? &bike->transform() : nullptr;
               },
               true});
  for (GameObject* rival : parts.controller->aiBikes) {
    knock.Watch({[rival, ik = static_cast<AssignIk*>(nullptr)]() mutable {
                   if (!ik) ik = rival->GetComponentInChildren<AssignIk>(true);
                   return ik && ik->fallen();
                 },
                 [rival] { return &rival->transform(); }, false});
  }
}

void BuildFinishBurst(GameObject& layer) {
  GameObject& confettiObject = GameObject::Create("FinishConfetti");
  auto& confetti = confettiObject.AddComponent<engine::ParticleSystem>();
  confetti.playOnAwake = false;
  confetti.loop = false;
  confetti.emissionEnabled = false;
  confetti.startColor = {1.0f, 0.8f, 0.1f, 1.0f};
  confetti.startLifetime = 1.6f;
  confetti.startSpeed = 7.0f;
  confetti.startSize = 0.12f;
  confetti.gravityModifier = 0.35f;
  confetti.shapeAngle = 40.0f;
  confetti.shapeRadius = 0.8f;
  confetti.maxParticles = 200;
  confettiObject.AddComponent<engine::ParticleSystemRenderer>();

  engine::Text& caption =
      engine::ui::CreateLabel("FinishCaption", layer.transform(), "FINISH!", {0, 60}, {900, 150}, 120, {1, 0.8f, 0.1f, 1});
  caption.fontStyle = engine::FontStyle::Bold;
  auto& burst = layer.AddComponent<FinishBurst>();
  burst.confetti = &confetti;
  burst.caption = &caption;
  burst.finished = [] { return GameManager::Instance().level_completed; };
  burst.where = [] {
    GameObject* bike = PlayerBike();
    return bike ? &bike->transform() : nullptr;
  };
}

}  // namespace

void BuildRaceFeel(RaceSceneParts& parts) {
  engine::Canvas& canvas = engine::ui::CreateCanvas("FeelCanvas", 5);
  GameObject& layer = engine::ui::CreatePanel("Feel", canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  BuildSpeedFeel(layer, parts);
  BuildKnockdowns(layer, parts);
  BuildFinishBurst(layer);
}

}  // namespace game
