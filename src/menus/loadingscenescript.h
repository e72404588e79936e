#pragma once
// A timed loading screen: four seconds of game time, then the alternative main menu.
#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace game {

class loadingscenescript : public engine::Component {
  ENGINE_COMPONENT(loadingscenescript)

 public:
  static constexpr float kSeconds = 4.0f;

  engine::Sequence LoadAfterWait();

  void Start() override;
};

}  // namespace game
