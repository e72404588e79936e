// The race's feel over the HUD: the view widening and streaks at speed, a flash, a caption
// and sparks when a rider goes down, confetti at the finish, dust off the road. A canvas of its own above the race's, taking no
// touches, so it never covers a control.
#include "core/game_manager.h"
#include "feel/finish_burst.h"
#include "feel/knockdown_flash.h"
#include "feel/off_road_dust.h"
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
engine::Transform* PlayerBikeTransform() {
  GameObject* bike = PlayerBike();
  return bike ? &bike->transform() : nullptr;
}

// How a particle effect looks; bursts are emitted by hand, streams play while wanted.
struct ParticleLook {
  engine::Color color;
  float lifetime, speed, size, gravity, angle, radius;
  int maxParticles;
  bool burst;
};

engine::ParticleSystem& Particles(const char* name, const ParticleLook& look) {
  GameObject& o = GameObject::Create(name);
  auto& p = o.AddComponent<engine::ParticleSystem>();
  p.playOnAwake = false;
  if (look.burst) {
    p.loop = false;
    p.emissionEnabled = false;
  }
  p.startColor = look.color;
  p.startLifetime = look.lifetime;
  p.startSpeed = look.speed;
  p.startSize = look.size;
  p.gravityModifier = look.gravity;
  p.shapeAngle = look.angle;
  p.shapeRadius = look.radius;
  p.maxParticles = look.maxParticles;
  o.AddComponent<engine::ParticleSystemRenderer>();
  return p;
}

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
      engine::ui::CreateLabel("KnockCaption", layer.transform(), "", {0, 100}, {700, 90}, 64, engine::Color::white());
  caption.fontStyle = engine::FontStyle::Bold;

  engine::ParticleSystem& sparks = Particles("KickSparks", {{1.0f, 0.75f, 0.2f, 1.0f}, 0.5f, 6.0f, 0.08f, 1.0f, 70.0f, 0.2f, 120, true});

  auto& knock = layer.AddComponent<KnockdownFlash>();
  knock.flash = &flash;
  knock.caption = &caption;
  knock.sparks = &sparks;
  // Asked every frame: the rider is looked up once per bike (the race picks the player's at
  // its start), not by a walk of the bike's hierarchy each time.
  knock.Watch({[bike = static_cast<GameObject*>(nullptr), rider = static_cast<engine::RiderAnimation*>(nullptr)]() mutable {
                 GameObject* now = PlayerBike();
                 if (now != bike) {
                   bike = now;
                   rider = bike ? bike->GetComponentInChildren<engine::RiderAnimation>(true) : nullptr;
                 }
                 return rider && rider->fallen();
               },
               PlayerBikeTransform, true});
  for (GameObject* rival : parts.controller->aiBikes) {
    knock.Watch({[rival, ik = static_cast<AssignIk*>(nullptr)]() mutable {
                   if (!ik) ik = rival->GetComponentInChildren<AssignIk>(true);
                   return ik && ik->fallen();
                 },
                 [rival] { return &rival->transform(); }, false});
  }
}

void BuildFinishBurst(GameObject& layer) {
  engine::ParticleSystem& confetti =
      Particles("FinishConfetti", {{1.0f, 0.8f, 0.1f, 1.0f}, 1.6f, 7.0f, 0.12f, 0.35f, 40.0f, 0.8f, 200, true});

  engine::Text& caption =
      engine::ui::CreateLabel("FinishCaption", layer.transform(), "FINISH!", {0, 60}, {900, 150}, 120, {1, 0.8f, 0.1f, 1});
  caption.fontStyle = engine::FontStyle::Bold;
  auto& burst = layer.AddComponent<FinishBurst>();
  burst.confetti = &confetti;
  burst.caption = &caption;
  burst.finished = [] { return GameManager::Instance().level_completed; };
  burst.where = PlayerBikeTransform;
}

void BuildOffRoadDust(GameObject& layer) {
  engine::ParticleSystem& dust =
      Particles("OffRoadDust", {{0.55f, 0.48f, 0.33f, 0.7f}, 0.9f, 2.5f, 0.35f, 0.15f, 35.0f, 0.2f, 150, false});
  auto& offRoad = layer.AddComponent<OffRoadDust>();
  offRoad.dust = &dust;
  offRoad.bike = PlayerBikeTransform;
  offRoad.speedKmh = [] {
    GameObject* bike = PlayerBike();
    auto* c = bike ? bike->GetComponent<engine::BikeController>() : nullptr;
    return c ? c->speed() : 0.0f;
  };
}

}  // namespace

void BuildRaceFeel(RaceSceneParts& parts) {
  engine::Canvas& canvas = engine::ui::CreateCanvas("FeelCanvas", 5);
  GameObject& layer = engine::ui::CreatePanel("Feel", canvas.transform(), {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
  BuildSpeedFeel(layer, parts);
  BuildKnockdowns(layer, parts);
  BuildFinishBurst(layer);
  BuildOffRoadDust(layer);
}

}  // namespace game
