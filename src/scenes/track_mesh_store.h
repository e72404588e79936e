#pragma once
// The road and terrain pieces of a track set, made once per process and shared by every
// race scene built from it: the collision mesh (whose tree the physics keeps by it) and the
// drawn mesh are the same objects from one load to the next, so a replay or the next level
// only makes the scene objects that hold them.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "scenes/track_mesh.h"

namespace engine {
struct CollisionMesh;
class Mesh;
}  // namespace engine

namespace game {

struct SharedTrackPiece {
  std::shared_ptr<const engine::CollisionMesh> collide;
  // Its arrays are made by `make` again when first drawn (engine::Mesh::Deferred): a headless
  // race never holds the drawn pieces, which are several times the collision meshes' size.
  std::shared_ptr<engine::Mesh> draw;  // made when a scene first shows the piece
  std::string drawName;
  std::function<TrackMeshPiece()> make;
  // Its coarse stand-in's drawn mesh for views where a pixel covers metres (the mini-map), if any.
  std::function<TrackMeshData()> makeCoarse;
};

class TrackMeshStore {
 public:
  // The piece called `key`, made by `make` the first time it is asked for. `make` is kept to
  // make the drawn mesh when it is first drawn, so what it reads must outlive the store.
  SharedTrackPiece& Piece(const std::string& key, std::function<TrackMeshPiece()> make,
                          std::function<TrackMeshData()> makeCoarse = nullptr);
  size_t size() const { return pieces_.size(); }

 private:
  std::map<std::string, SharedTrackPiece> pieces_;
};

}  // namespace game
