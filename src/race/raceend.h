#pragma once
// On a rival bike: tunes its engine a little at random when the race starts, and stops it
// once its AI controller has ridden one lap of the route.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class raceend : public engine::Component {
  ENGINE_COMPONENT(raceend)

 public:
  int32_t mult = 0;  // 5 to 24: how much the engine torque differs
  int32_t meh = 0;   // 1: more torque, 2: less

  void Start() override;
  void Update() override;
};

}  // namespace game
