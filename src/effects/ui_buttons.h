#pragma once
// A row of menu buttons that slide in when their panel opens: the first from the right, the
// second from the left, the rest from below, each a little after the one before. Opened on a
// paused game, the row slides in at normal speed and the game freezes once the second button
// has arrived.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "race/scene_refs.h"

namespace engine {
class GameObject;
}

namespace game {

class UIButtons : public engine::Component {
  ENGINE_COMPONENT(UIButtons)
 public:
  static constexpr float kFirstDelay = 0.25f;
  static constexpr float kDelayStep = 0.08f;

  std::vector<engine::GameObject*> bt;

  void OnEnable() override;
  void OnDisable() override;
  void Stop();

 private:
  MissingReferences missing_;
};

}  // namespace game
