#pragma once
// The older 8-tile level grid: the tiles fly in, the tiles up to "Level" lose their locks, and
// a tile choice is kept under "levelConditions" for the race.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class LevelsScript : public engine::Component {
  ENGINE_COMPONENT(LevelsScript)

 public:
  engine::GameObject* loadingMenu = nullptr;

  void btnLevel(int num);
  // The second move of each tile, called when its first move ends.
  void position1();
  void position2();
  void position3();
  void position4();
  void position5();
  void position6();
  void position7();
  void position8();

  void Start() override;
  void Update() override;
};

}  // namespace game
