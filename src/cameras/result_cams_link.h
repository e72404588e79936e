#pragma once
// Cameras behind a result panel: when the panel shows, the camera set (an object with
// `RandomCams` and its three cameras, hidden until then) is brought to the player's bike,
// its cameras are aimed at that bike, and it shows one of them, picked afresh each time a
// panel shows; when the panel goes, the set goes with it. Goes on the panel.
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class ResultCamsLink : public engine::Component {
  ENGINE_COMPONENT(ResultCamsLink)
 public:
  engine::GameObject* cams = nullptr;
  std::function<engine::GameObject*()> subject;  // the player's bike of this race

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace game
