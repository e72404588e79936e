#pragma once
// The level buttons of the level selection screen: those below "levelAt" are opened when the
// screen starts.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {

class MainMenuCanvas : public engine::Component {
  ENGINE_COMPONENT(MainMenuCanvas)

 public:
  // Entry i of both belongs to the same level button.
  std::vector<engine::Button*> lvlButtons;
  std::vector<engine::GameObject*> LockedImage;

  // Raises "levelAt" to index; never lowers it.
  void CustumUnlockLevel(int index);

  void Start() override;
};

}  // namespace game
