/*
 * Looks pieces up by key and builds on a miss: the collision arrays are kept, the drawn arrays
 * dropped, and the builder held to make those again. For a known key both builders passed in are
 * ignored.
 */
#include "scenes/track_mesh_store.h"

#include "platform/physics/mesh_collider.h"

namespace game {

SharedTrackPiece& TrackMeshStore::Piece(const std::string& key, std::function<TrackMeshPiece()> make,
                                        std::function<TrackMeshData()> makeCoarse) {
  auto it = pieces_.find(key);
  if (it != pieces_.end()) return it->second;
  TrackMeshPiece piece = make();
  SharedTrackPiece shared;
  auto collide = std::make_shared<engine::CollisionMesh>();
  collide->vertices = std::move(piece.collide.vertices);
  collide->triangles = std::move(piece.collide.triangles);
  shared.collide = std::move(collide);
  shared.drawName = std::move(piece.draw.name);
  shared.make = std::move(make);
  shared.makeCoarse = std::move(makeCoarse);
  // Map nodes stay put, so this reference survives later insertions.
  return pieces_.emplace(key, std::move(shared)).first->second;
}

}  // namespace game
