#pragma once
// Objects that sway, stretch, rock, flip or walk by tween: a swaying finish banner, a timing
// laser, a rocking searchlight, a marshal walking to a fallen rider, a one-off flip.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

// Sways along its local x: each 2 s move toward ±3.5 is replaced by the next one a second in.
class FinishMove : public engine::Component {
  ENGINE_COMPONENT(FinishMove)
 public:
  void Start() override;
  void MoveLeft();
  void MoveRight();
};

// Walks to local z 3.5 × multiplier at `speed` units a second.
class InjuredMove : public engine::Component {
  ENGINE_COMPONENT(InjuredMove)
 public:
  float speed = 0;
  int32_t multiplier = 1;
  void Start() override;
};

// Walks to local z -2.9 at `speed` units a second.
class InjuredMove2 : public engine::Component {
  ENGINE_COMPONENT(InjuredMove2)
 public:
  float speed = 0;
  void Start() override;
};

// Stretches to x 7.45 over 2 s and back to 0, each step 3 s after the last began.
class LaserMove : public engine::Component {
  ENGINE_COMPONENT(LaserMove)
 public:
  void Start() override;
  void ScaleUp();
  void ScaleDown();
};

// Rocks between yaw -40 and 40 at 10 degrees a second, each swing chained to the last.
class PairRotate : public engine::Component {
  ENGINE_COMPONENT(PairRotate)
 public:
  void Start() override;
  void Right();
  void Left();
};

// Asks for a turn about z and one about x together: the second replaces the first, so the
// object flips twice about x in 5 s and stops.
class LoopRotate : public engine::Component {
  ENGINE_COMPONENT(LoopRotate)
 public:
  void Start() override;
};

}  // namespace game
