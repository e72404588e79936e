#pragma once
// Meshes made from the track data: road pieces (surface, kerbs, shoulders and the banks down
// to the ground) and terrain chunks, each as a mesh to draw and a mesh to collide with.
// Plain arrays, so neither drawing nor physics is needed to make or test them.
#include <cstdint>
#include <string>
#include <vector>

#include "scenes/track_data.h"

namespace game {

// A stretch of a drawn mesh's triangle list kept together in a small area, which the drawer
// leaves out when it is out of view or reach; it may have a coarser stretch of the same list
// (count 0: none) that meets its neighbours' edges as it does, drawn in its place far away.
struct TrackMeshCluster {
  int firstIndex = 0, indexCount = 0;
  int coarseFirstIndex = 0, coarseIndexCount = 0;
};

// Triangles wind clockwise seen from their front (the engine's convention).
struct TrackMeshData {
  std::string name;
  std::vector<engine::Vector3> vertices;
  std::vector<engine::Color> colors;   // drawn meshes only
  std::vector<engine::Vector2> uv;     // drawn meshes only
  std::vector<int32_t> triangles;
  std::vector<TrackMeshCluster> clusters;  // drawn meshes only; they follow one another
  float coarseFromMetres = 0;  // where the clusters' coarse stretches are drawn from (see engine::Mesh)
};

// Road sections and terrain cells per cluster of a drawn piece (50 m of road, 200 m squares
// of ground), and every how many sections a road cluster's coarse stretch runs: the shape,
// colours and lines the same, the bends in 10 m chords.
constexpr int kRoadClusterSections = 10;
constexpr int kRoadCoarseStep = 2;
constexpr float kRoadCoarseFromMetres = 120.0f;
constexpr int kTerrainClusterCells = 8;

struct TrackMeshPiece {
  TrackMeshData draw;     // for drawing: flat-coloured quads
  TrackMeshData collide;  // for riding on: shared corners
};

struct RoadLook {
  engine::Color asphalt{0.22f, 0.22f, 0.24f, 1};
  engine::Color line{0.92f, 0.92f, 0.88f, 1};
  engine::Color kerbA{0.82f, 0.12f, 0.1f, 1};
  engine::Color kerbB{0.95f, 0.95f, 0.95f, 1};
  engine::Color shoulder{0.45f, 0.42f, 0.36f, 1};
  engine::Color bank{0.36f, 0.3f, 0.22f, 1};
};

// Metres of shoulder beside each road edge, and how far the bank reaches beyond it.
constexpr float kRoadShoulder = 1.5f;
constexpr float kRoadBank = 3.0f;
// The solid edge lines: metres in from each road edge, and their width.
constexpr float kEdgeLineInset = 0.3f;
constexpr float kEdgeLineWidth = 0.2f;

// Segments [first, first + count) of the course (wrapping round the lap), in world space.
TrackMeshPiece BuildRoadPiece(const TrackCourse& course, const TrackTerrain& terrain, int first, int count,
                              const RoadLook& look = {});
// Cells [column0, column0 + columns) x [row0, row0 + rows) of the terrain, in world space.
TrackMeshPiece BuildTerrainPiece(const TrackTerrain& terrain, int column0, int row0, int columns, int rows);
// The same drawn from every step-th grid point only (no collision mesh), each at the lowest
// height around it so the coarse ground stays under the full one: for views so far or so
// small (the mini-map) that a pixel covers several grid cells.
TrackMeshPiece BuildTerrainPiece(const TrackTerrain& terrain, int column0, int row0, int columns, int rows, int step);
// The drawn road of BuildRoadPiece from every step-th section only, in plain strips (bank,
// shoulder, road, shoulder, bank) without kerbs or lines: for the same far or small views.
TrackMeshData BuildCoarseRoadPiece(const TrackCourse& course, const TrackTerrain& terrain, int first, int count,
                                   int step, const RoadLook& look = {});

}  // namespace game
