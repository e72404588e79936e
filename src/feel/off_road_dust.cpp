/*
 * The ground is sampled on a timer and the answer stands until the next sample, while the bike's
 * position and speed are read each frame. Update then compares whether dust should fly with
 * whether the emitter is emitting, and starts or stops it only when the two differ.
 */
#include "feel/off_road_dust.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/raycast_hit.h"
#include "platform/render/particle_system.h"

namespace game {

const engine::ClassInfo& OffRoadDust::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<OffRoadDust>("OffRoadDust")
          .Field("checkEvery", &OffRoadDust::checkEvery)
          .Field("maxRate", &OffRoadDust::maxRate)
          .Property("offRoad", [](const OffRoadDust& d) { return d.offRoad() ? std::string("true") : std::string("false"); }));
  return info;
}

void OffRoadDust::LookAtGround(engine::Transform& at) {
  engine::RaycastHit hit;
  // Cleared before the cast, so a bike with nothing close below it throws no dust. The ray starts
  // 1 above the bike and is 3 long, so it reaches 2 below the bike's origin.
  offRoad_ = false;
  // From just above the bike, skipping the bike itself and its rider.
  if (!engine::Physics::Raycast(at.position() + engine::Vector3{0, 1.0f, 0}, engine::Vector3::down(), hit, 3.0f,
                                engine::Physics::kDefaultRaycastLayers, engine::QueryTriggerInteraction::Ignore, &at))
    return;
  engine::Transform* ground = hit.transform();
  // Searching backwards from position 0 can match only at the start of the name: "Terrain_2"
  // counts, "OldTerrain" does not.
  offRoad_ = ground && ground->gameObject().name().rfind(terrainPrefix, 0) == 0;
}

void OffRoadDust::Update() {
  engine::Transform* at = bike ? bike() : nullptr;
  if (!dust) return;
  // Time gathers even while there is no bike, so one that appears after a gap is checked at once.
  sinceCheck_ += engine::Time::deltaTime;
  if (at && sinceCheck_ >= checkEvery) {
    sinceCheck_ = 0;
    LookAtGround(*at);
  }
  float speed = speedKmh ? speedKmh() : 0;
  bool throwing = at && offRoad_ && speed > 8.0f;
  if (throwing) {
    // Behind the rear wheel, where the tyre tears the ground.
    dust->transform().SetPosition(at->TransformPoint({0, 0.15f, -0.8f}));
    // At 40 km/h with the defaults this gives 60 × 40 / 80 = 30 particles a second; from 80 km/h
    // it stays at 60.
    dust->emissionRate = maxRate * std::clamp(speed / std::max(1.0f, fullRateAt), 0.0f, 1.0f);
  }
  if (throwing && !dust->isEmitting()) {
    dust->emissionEnabled = true;
    dust->Play();
  } else if (!throwing && dust->isEmitting()) {
    dust->Stop();
  }
}

}  // namespace game
