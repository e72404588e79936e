#pragma once
// Effects that loop through the tween service for as long as their object lives: spinning
// rings and loading circles, slow turning emblems, pulsing and rocking buttons, nudging
// arrows and bobbing logos. Each asks once, when it starts.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

// Spins about local z toward 1080 × multiplier at 5 degrees a second, over and over; 0 keeps it still.
class LoadingCircle : public engine::Component {
  ENGINE_COMPONENT(LoadingCircle)
 public:
  int32_t multiplier = 0;
  void Start() override;
};

// Spins 720 degrees about local z in 80 s cycles that slow toward their end.
class RingMove : public engine::Component {
  ENGINE_COMPONENT(RingMove)
 public:
  void Start() override;
};

// Tilts 5 degrees, then turns toward -15000 degrees about z at 20 degrees a second.
class Rotation : public engine::Component {
  ENGINE_COMPONENT(Rotation)
 public:
  void Start() override;
};

// Tilts 5 degrees, then rocks between 5 and -5 degrees about z.
class ButtonEffect : public engine::Component {
  ENGINE_COMPONENT(ButtonEffect)
 public:
  void Start() override;
};

// Breathes along x between its width and 0.98 of it.
class ArrowEffect : public engine::Component {
  ENGINE_COMPONENT(ArrowEffect)
 public:
  void Start() override;
};

// Pulses to 1.05 and back with a little overshoot.
class ScaleBtnEffect : public engine::Component {
  ENGINE_COMPONENT(ScaleBtnEffect)
 public:
  void Start() override;
};

// Nudges 0.2 down and back every second (and onto z 0).
class DownArrowEffect : public engine::Component {
  ENGINE_COMPONENT(DownArrowEffect)
 public:
  void Start() override;
};

// Nudges 0.2 to the right and back every second (and onto z 0).
class LeftArrowEffect : public engine::Component {
  ENGINE_COMPONENT(LeftArrowEffect)
 public:
  void Start() override;
};

// Two seconds in, bobs between its height and world y 0.5.
class LogoEffect : public engine::Component {
  ENGINE_COMPONENT(LogoEffect)
 public:
  void Start() override;
  void EffectIt();
};

}  // namespace game
