#pragma once
// The drawn side of the race world: meshes with their materials, the look of each kind of
// prop, and the track cameras. Kept apart from the physics side of the builder.
#include <memory>
#include <string>

#include "platform/core/math.h"
#include "scenes/track_data.h"
#include "scenes/track_mesh.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace game {

// A drawn mesh of `data`, its normals worked out.
std::shared_ptr<engine::Mesh> MakeTrackMesh(const TrackMeshData& data);
// Draws `mesh` (a track piece, vertex-coloured) on `o`.
void AttachTrackMesh(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh);

// Gives a prop its look as children of `o`: `size` is its box (across, height, along) standing
// on o's position; the theme picks the colours.
void AttachPropLook(engine::GameObject& o, const std::string& kind, const engine::Vector3& size,
                    const std::string& theme);

// The track's mini-map camera: orthographic, straight down, in the top-right corner.
void AttachMapCamera(engine::GameObject& o, const TrackMapCamera& map);

// A level's preview camera: drawn under the race camera until the race hides it.
void AttachLevelCamera(engine::GameObject& o);

}  // namespace game
