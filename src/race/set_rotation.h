#pragma once
// Keeps the player's bike level while it rides on road surfaces: every tenth physics step
// inside a "roads" volume its pitch and roll go back to 0, its heading kept.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace game {

class SetRotation : public engine::Component {
  ENGINE_COMPONENT(SetRotation)

 public:
  static constexpr int32_t kStepsBetweenLevelling = 10;

  int32_t count = 0;  // physics steps on road surfaces since the last levelling

  void OnTriggerStay(engine::Collider& other) override;

 private:
  MissingReferences missing_;
};

}  // namespace game
