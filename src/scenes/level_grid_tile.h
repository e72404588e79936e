#pragma once
// A tile of the 8-tile level grid is a 3D object, not an interface button: this takes the
// touch on the tile's collider and hands the tile's level to the grid, as a button would
// (down and up on the same tile).
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class LevelsScript;

class LevelGridTile : public engine::Component {
  ENGINE_COMPONENT(LevelGridTile)

 public:
  LevelsScript* grid = nullptr;
  int level = 0;

  void OnMouseDown() override;
  void OnMouseUp() override;
  void OnDisable() override;

 private:
  bool pressed_ = false;
};

}  // namespace game
