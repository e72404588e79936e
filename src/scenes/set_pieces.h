#pragma once
// Pieces the menus' and the alternative race's 3D sets are built from: flat slabs of colour
// (ground, road, lines) and single roadside props from the props model.
#include "platform/core/game_object.h"
#include "platform/core/math.h"

namespace game {

// A box of `size` centred at `at` under `parent`, in colour `c`; `detail` scales the surface's
// fine noise (0: none). It casts no shadow: it is ground.
void SetSlab(engine::GameObject& parent, const char* name, const engine::Vector3& size, const engine::Vector3& at,
             const engine::Color& c, float detail);
// The props model's node `node` standing at `at` under `parent`, scaled to `size` and turned
// by `yaw`: the object it stands on, or null (nothing made) when the model or the node is
// missing.
engine::GameObject* SetProp(engine::GameObject& parent, const char* node, const engine::Vector3& at, const engine::Vector3& size,
             float yaw);

}  // namespace game
