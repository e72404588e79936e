#pragma once
// The handlebar turns with the steering buttons: 25 degrees right while "Right" is held,
// 25 left while "Left" is, straight otherwise ("Right" wins when both are held). It reads
// the touch buttons under "ControllerButtons".
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class TouchButton;
}

namespace game {

class HandleRotate : public engine::Component {
  ENGINE_COMPONENT(HandleRotate)
 public:
  static constexpr float kTurnDegrees = 25.0f;

  void Update() override;

 private:
  // The buttons as last found, and the look-up stamp they were found at.
  uint64_t foundAt_ = 0;
  const engine::TouchButton* right_ = nullptr;
  const engine::TouchButton* left_ = nullptr;
};

}  // namespace game
