/*
 * Turns a press and release on a tile into one btnLevel call on the grid, using a flag that the
 * press sets and the release or a disable clears.
 */
#include "scenes/level_grid_tile.h"

#include "menus/levels_script.h"
#include "platform/core/log.h"

namespace game {

const engine::ClassInfo& LevelGridTile::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<LevelGridTile>("LevelGridTile")
                                                      .Field("grid", &LevelGridTile::grid)
                                                      .Field("level", &LevelGridTile::level));
  return info;
}

void LevelGridTile::OnMouseDown() { pressed_ = true; }

void LevelGridTile::OnMouseUp() {
  if (!pressed_) return;
  // Cleared before the grid is used, so the press is spent even when no grid is set.
  pressed_ = false;
  if (!grid) {
    engine::Debug::LogError("LevelGridTile: no grid to pass level " + std::to_string(level) + " to");
    return;
  }
  grid->btnLevel(level);
}

// A tile hidden while held lets go without choosing.
void LevelGridTile::OnDisable() { pressed_ = false; }

}  // namespace game
