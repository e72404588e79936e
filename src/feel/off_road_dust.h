#pragma once
// Dust and torn grass thrown up behind a bike that runs off the road: a few times a second it
// looks down from the bike, and while the ground under it is open terrain (not road) and the
// bike is moving, its emitter throws particles in proportion to the speed.
#include <functional>
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class ParticleSystem;
class Transform;
}  // namespace engine

namespace game {

class OffRoadDust : public engine::Component {
  ENGINE_COMPONENT(OffRoadDust)
 public:
  std::function<engine::Transform*()> bike;  // the bike to watch (may give null)
  std::function<float()> speedKmh;
  engine::ParticleSystem* dust = nullptr;
  std::string terrainPrefix = "Terrain";     // names of the open ground's pieces
  float checkEvery = 0.1f;                    // seconds between looks at the ground
  float fullRateAt = 80;                      // km/h where the dust is at its thickest
  float maxRate = 60;                         // particles a second then

  bool offRoad() const { return offRoad_; }

  void Update() override;

 private:
  void LookAtGround(engine::Transform& at);
  float sinceCheck_ = 1e9f;
  bool offRoad_ = false;
};

}  // namespace game
