#pragma once
// The exhaust: its particle emitter runs while the bike goes faster than 20 km/h. Each frame
// carries out the request the frame before made, so a change shows one frame late.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class BikeController;
class ParticleSystem;
}  // namespace engine

namespace game {

class particlescript : public engine::Component {
  ENGINE_COMPONENT(particlescript)
 public:
  engine::BikeController* bike = nullptr;
  bool pl = false;  // start the emitter on the next frame
  bool st = true;   // stop it on the next frame

  static constexpr float kThreshold = 20.0f;
  // The request a speed makes for the next frame; exactly the threshold leaves it as it is.
  static void RequestFor(float speed, bool& pl, bool& st);

  void Start() override;
  void Update() override;

 private:
  engine::ParticleSystem* emitter_ = nullptr;
  bool reportedMissing_ = false;
};

}  // namespace game
