#pragma once
// The still dressing of a track (its scenery and obstacles) drawn as a few merged meshes: one
// per material and area of the map instead of one draw per part, so a track with hundreds of
// trees costs tens of draws. The props keep their objects and colliders; only their own
// renderers are switched off. Merged meshes are kept for the program, so a replay of the same
// track merges nothing again. Within a mesh the props lie in small clusters the drawer can
// leave out one by one.
#include <string>

namespace engine {
class GameObject;
}

namespace game {

inline constexpr float kDressingCellMetres = 250.0f;
// Each merged mesh keeps its triangles in clusters of this size, drawn only where in view.
inline constexpr float kDressingClusterMetres = 50.0f;

// The group under a track for still props the race adds to its start (signs, cones); it is
// merged with the rest, so it must be the same every time the track is built.
inline constexpr const char* kStartPropsGroup = "StartProps";

// Merges the dressing under `track` ("Scenery", "Obstacles" and kStartPropsGroup) into a
// child "Dressing".
// Returns the number of merged meshes made (0 when there is nothing to merge).
int BatchTrackDressing(engine::GameObject& track);

}  // namespace game
