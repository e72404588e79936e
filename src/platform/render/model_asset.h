#pragma once
// Models loaded from glTF 2.0 binary files (.glb): a node hierarchy with names, placements
// and meshes, read once per program and shared by every scene that shows the model.
//
// Models carry no textures: each glTF material becomes vertex colours, so one node is one
// mesh and one draw whatever its materials. The surface of each vertex travels in its uv
// channel (u: gloss 0..1 from roughness and metalness, v: 1 where the material glows); the
// model material tells the drawer to read uv that way. Each mesh remembers which vertices
// came from which glTF material, so a livery can recolour one material ("Paint") per copy.
//
// glTF is right-handed; the engine is left-handed with +x right. A model faces +z in both,
// so loading mirrors x (and reverses triangle winding to keep fronts clockwise).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"

namespace engine {

class GameObject;
class Transform;

// The vertices of a model mesh that came from one glTF material.
struct ModelMaterialRange {
  std::string material;
  int firstVertex = 0;
  int vertexCount = 0;
};

struct ModelMesh {
  std::shared_ptr<Mesh> mesh;
  std::vector<ModelMaterialRange> ranges;
};

struct ModelNode {
  std::string name;
  int parent = -1;                 // index into ModelAsset::nodes, -1 for a root
  std::vector<int> children;
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  int mesh = -1;                   // index into ModelAsset::meshes, -1 for an empty node
};

class ModelAsset {
 public:
  std::string path;
  std::vector<ModelNode> nodes;
  std::vector<ModelMesh> meshes;
  std::vector<int> roots;          // the default scene's root nodes

  // The first node of that name in the file's order, or null.
  const ModelNode* FindNode(std::string_view name) const;
  int NodeIndex(std::string_view name) const;  // -1 when absent
  // Empty when every name is a node of the model; else one line naming the missing ones.
  std::string MissingNodes(const std::vector<std::string>& names) const;
  int vertexCount() const;
};

struct ModelLoadResult {
  std::shared_ptr<const ModelAsset> model;  // null on failure
  std::string error;                        // why, starting with the path
};

// Reads and converts a .glb file. Never throws; a missing, truncated or malformed file, or
// one whose accessors point outside its buffers, gives a clear error.
ModelLoadResult LoadModelFile(const std::string& path);
// The same from bytes in memory; `path` only names the source in errors.
ModelLoadResult LoadModelBytes(const std::string& path, const std::vector<unsigned char>& bytes);

// The directory models are read from: $BIKERACE_ASSETS/models when that is set, else the
// assets folder the game was built with.
std::string ModelDirectory();
// A model of ModelDirectory() by file name, loaded on first use and kept for the program.
// A file that failed is not tried again; its error is logged once and returned each time.
std::shared_ptr<const ModelAsset> SharedModel(const std::string& fileName, std::string* error = nullptr);

// The material model meshes are drawn with (vertex colours, surfaces from uv), shared.
std::shared_ptr<Material> ModelMaterial();

class ModelAsset;

// A coarser copy of a model (the same node names, fewer triangles) whose meshes are drawn in
// place of the full one's from `fromDistance` on (see Mesh::SetLowerDetail).
struct ModelDetail {
  std::shared_ptr<const ModelAsset> model;
  float fromDistance = 0;
};

// What changes in one copy of a model: materials to recolour (by glTF material name), and
// the stand-ins it is drawn with from afar (recoloured the same way).
struct ModelLook {
  std::vector<std::pair<std::string, Color>> recolour;
  std::vector<ModelDetail> lowerDetails = {};
};

// Makes the objects of node `index` and everything under it as children of `parent` (a root
// object when null), each with its local placement, and a mesh renderer where the node has a
// mesh. Returns the object made for the node.
GameObject& InstantiateModelNode(const ModelAsset& model, int index, Transform* parent, const ModelLook& look = {});
// The whole default scene under `parent`; returns the object of the first root.
GameObject& InstantiateModel(const ModelAsset& model, Transform* parent, const ModelLook& look = {});

}  // namespace engine
