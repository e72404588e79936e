#pragma once
// GPU copies of the engine's meshes and textures, uploaded on first use and again whenever
// the engine object's version changes. Entries are keyed by the object and hold it weakly,
// so a freed mesh never lends its buffers to a new one that happens to reuse its address;
// entries of freed objects are released by Collect().
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/window/gl.h"

namespace engine {

struct GpuMesh {
  GLuint vao = 0, vbo = 0, ebo = 0;
  GLsizei indexCount = 0;
  uint64_t version = 0;
  bool drawable = false;  // false for a malformed mesh (reported once)
};

// Draws stretches of a mesh's triangle list (first index, index count) with its vertex array
// bound; returns the triangles drawn.
int DrawTriangleRuns(const GpuMesh& gpu, const std::vector<std::pair<int, int>>& runs);

class GpuMeshCache {
 public:
  GpuMeshCache() = default;
  GpuMeshCache(const GpuMeshCache&) = delete;
  GpuMeshCache& operator=(const GpuMeshCache&) = delete;
  ~GpuMeshCache();
  // Null when the mesh is null, empty or malformed.
  const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Mesh> source;
    GpuMesh gpu;
  };
  void Upload(const Mesh& mesh, GpuMesh& gpu);
  void Release(GpuMesh& gpu);
  std::unordered_map<const Mesh*, Entry> entries_;
};

struct GpuTexture {
  GLuint id = 0;
  uint64_t version = 0;
  int width = 0, height = 0;
};

class GpuTextureCache {
 public:
  GpuTextureCache() = default;
  GpuTextureCache(const GpuTextureCache&) = delete;
  GpuTextureCache& operator=(const GpuTextureCache&) = delete;
  ~GpuTextureCache();
  // The texture's GL name; a 1x1 white texture for a null or empty one.
  GLuint Get(const std::shared_ptr<Texture2D>& texture);
  GLuint white();
  void Collect();
  size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<Texture2D> source;
    GpuTexture gpu;
  };
  std::unordered_map<const Texture2D*, Entry> entries_;
  GLuint white_ = 0;
};

}  // namespace engine
