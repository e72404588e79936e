#pragma once
// The still dressing of a track (its scenery and obstacles) drawn as a few merged meshes: one
// per material and area of the map instead of one draw per part, so a track with hundreds of
// trees costs tens of draws. The props keep their objects and colliders; only their own
// renderers are switched off. Merged meshes are kept for the program, so a replay of the same
// track merges nothing again.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

inline constexpr float kDressingCellMetres = 250.0f;

// Merges the dressing under `track` ("Scenery" and "Obstacles") into a child "Dressing".
// Returns the number of merged meshes made (0 when there is nothing to merge).
int BatchTrackDressing(engine::GameObject& track);

}  // namespace game
