#pragma once
// Turns a wheel about its axle by the distance its bike has rolled, so the wheels of every
// bike (the player's and the rivals') spin with their speed without asking their controllers.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/math.h"

namespace game {

class WheelSpin : public engine::Component {
  ENGINE_COMPONENT(WheelSpin)

 public:
  float radius = 0.31f;  // metres, tyre included

  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 last_;
  float angle_ = 0;
};

}  // namespace game
