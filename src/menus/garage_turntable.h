#pragma once
// Turns the garage's bike stand slowly about its upright axis, on game time.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class GarageTurntable : public engine::Component {
  ENGINE_COMPONENT(GarageTurntable)

 public:
  float degreesPerSecond = 20.0f;

  void Update() override;
};

}  // namespace game
