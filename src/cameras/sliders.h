#pragma once
// A camera-focus slider: Focus sets the main camera's depth-of-field focus to the slider's
// value. The effect is looked up on the object tagged "MainCamera" when it starts; without one
// Focus does nothing.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class DepthOfField;
class Slider;
}  // namespace engine

namespace game {

class Sliders : public engine::Component {
  ENGINE_COMPONENT(Sliders)
 public:
  engine::DepthOfField* depthOfField = nullptr;

  void Start() override;
  void Focus(engine::Slider& slider);
  // The same with the slider's value; the operation "Focus" by name (scripts, `call`).
  void FocusOn(float value);
};

}  // namespace game
