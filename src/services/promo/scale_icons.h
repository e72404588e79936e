#pragma once
// Fits a world-space icon, seen by an orthographic main camera, to the screen: each time it
// is enabled its scale follows the camera's size and it moves to the screen's left edge.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class ScaleIcons : public engine::Component {
  ENGINE_COMPONENT(ScaleIcons)

 public:
  static constexpr float kScalePerOrthographicSize = 180.0f;
  void OnEnable() override;
};

}  // namespace game
