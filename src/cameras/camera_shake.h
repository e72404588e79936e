#pragma once
// A nod: when it starts, its object tips 5 degrees about x over 0.2 s and back over the next
// 0.2 s, through the tween service. The angles are taken from the x component of the local
// rotation quaternion, as the camera rigs were tuned with.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class CameraShake : public engine::Component {
  ENGINE_COMPONENT(CameraShake)
 public:
  static constexpr float kDegrees = 5.0f;
  static constexpr float kSeconds = 0.2f;

  void Start() override;
  void ShakeIt();
};

}  // namespace game
