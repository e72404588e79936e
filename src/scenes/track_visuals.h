#pragma once
// The drawn side of the race world: meshes with their materials, the look of each kind of
// prop, and the track cameras. Kept apart from the physics side of the builder.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "scenes/track_data.h"
#include "scenes/track_mesh.h"

namespace engine {
class GameObject;
class Mesh;
}  // namespace engine

namespace game {

// A drawn mesh of the `draw` part of what `make` makes, its normals worked out, made when the
// mesh is first drawn (engine::Mesh::Deferred).
std::shared_ptr<engine::Mesh> DeferredTrackMesh(std::string name, std::function<TrackMeshPiece()> make);
// Draws `mesh` (a track piece, vertex-coloured) on `o`.
void AttachTrackMesh(engine::GameObject& o, std::shared_ptr<engine::Mesh> mesh);

// The roadside models (one root node per prop kind, each in a unit box standing on its origin).
inline constexpr const char* kPropsModel = "props.glb";
// Coarser stand-ins of the heaviest kinds (the crowd, the grandstand, the tyre stack: the same
// node names, boxes and materials), drawn in the dressing from kFarPropsFrom metres on.
inline constexpr const char* kFarPropsModel = "props_far.glb";
inline constexpr float kFarPropsFrom = 50.0f;

// The layer of what the mini-map leaves out (the merged dressing, the bikes' and riders'
// models): each thing on it would cost the map camera a draw for a few pixels.
inline constexpr int kDetailLayer = 9;
// How far the race draws that layer at lodBias 1 (the quality level scales it).
inline constexpr float kDetailCullMetres = 650.0f;
// The layer of what the mini-map leaves out but the race view draws as far as it sees (the
// start's gantry, a level's hurdles).
inline constexpr int kOffMapLayer = 10;
// Puts every object from `root` down that draws a mesh on `layer` (kDetailLayer by default).
void ToLayer(engine::GameObject& root, int layer);
void ToDetailLayer(engine::GameObject& root);

// The props model's node that draws a prop kind ("" for water, drawn as a shape).
std::string PropModelNode(const std::string& kind);
// The nodes the game looks up in the props model besides the prop kinds: the gantry and the
// police car with its roof lights and second siren.
inline const std::vector<std::string>& PropsModelNodes() {
  static const std::vector<std::string> nodes{"gantry", "police_car", "RedLight", "BlueLight", "Siren2"};
  return nodes;
}

// Gives a prop its look as children of `o`: `size` is its box (across, height, along) standing
// on o's position; the theme picks the colours. The look is the props model's node of that
// kind, scaled to the box; kinds it lacks (and water) are drawn with shapes.
void AttachPropLook(engine::GameObject& o, const std::string& kind, const engine::Vector3& size,
                    const std::string& theme);
// The look made of plain shapes, without the props model.
void BoxPropLook(engine::GameObject& o, const std::string& kind, const engine::Vector3& size,
                 const std::string& theme);

// The ambient light of the outdoor scenes (the engine's default).
inline constexpr engine::Color kOutdoorAmbient{0.21f, 0.23f, 0.26f, 1.0f};

// The sky, the distance fog and the ground's tint of a track theme, for the race scene being
// built (its sky may be switched later by the race's own sky changer).
void ApplyTrackLook(const std::string& theme);

// The track's mini-map camera: orthographic, straight down, in the top-right corner.
void AttachMapCamera(engine::GameObject& o, const TrackMapCamera& map);

// A level's preview camera: drawn under the race camera until the race hides it.
void AttachLevelCamera(engine::GameObject& o);

}  // namespace game
