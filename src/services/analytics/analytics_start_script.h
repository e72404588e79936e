#pragma once
// Starts the analytics SDK and sends one fixed design event when its scene starts.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class AnalyticsStartScript : public engine::Component {
  ENGINE_COMPONENT(AnalyticsStartScript)

 public:
  void Start() override;
  void Update() override {}
};

}  // namespace game
