#pragma once
// A one-time burst of particles where the player's bike first passes this trigger.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class finishbreak : public engine::Component {
  ENGINE_COMPONENT(finishbreak)

 public:
  static constexpr float kBelowTrigger = 4.0f;

  bool offhai = false;                      // the effect has fired
  engine::ParticleSystem* finis = nullptr;  // scene data

  void Start() override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  MissingReferences missing_;
};

}  // namespace game
