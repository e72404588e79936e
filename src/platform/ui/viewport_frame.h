#pragma once
// Puts a camera's picture where an interface rectangle lies (a mini-map framed in the HUD):
// each frame the camera named `cameraName` (the first active one) draws into this element's
// screen rectangle, so the picture follows the layout on every screen shape instead of a
// fixed fraction of the screen.
#include <string>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

class ViewportFrame : public Component {
  ENGINE_COMPONENT(ViewportFrame)
 public:
  std::string cameraName;
  void LateUpdate() override;
};

}  // namespace engine
