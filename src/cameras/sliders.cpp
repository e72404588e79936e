/*
 * Hands a slider's value, unscaled, to the depth-of-field effect found in Start.
 */
#include "cameras/sliders.h"

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/selectable.h"

namespace game {

const engine::ClassInfo& Sliders::StaticClass() {
  static const engine::ClassInfo info =
      engine::ClassInfo::Of<Sliders>("Sliders").Op("Focus", &Sliders::FocusOn).Field("depthOfField", &Sliders::depthOfField);
  return info;
}

void Sliders::Start() {
  engine::GameObject* camera = engine::GameObject::FindWithTag("MainCamera");
  // Null both when no object has the tag and when that object has no such effect; FocusOn checks
  // for it on each call.
  depthOfField = camera ? camera->GetComponent<engine::DepthOfField>() : nullptr;
}

void Sliders::Focus(engine::Slider& slider) { FocusOn(slider.value()); }

void Sliders::FocusOn(float value) {
  if (depthOfField) depthOfField->focusDistance = value;
}

}  // namespace game
