/*
 * Builds and caches one GL program per distinct set of mesh features. A feature set is normalised,
 * packed into an integer key for the lookup, and written out as a block of defines placed ahead of
 * the shared shader sources. Key and source text both start from the normalised set, so sets that
 * share a key also share a program.
 */
#include "platform/window/mesh_programs.h"

#include "platform/core/log.h"
#include "platform/window/shader_sources.h"

namespace engine {

namespace {

MeshShaderFeatures Normalised(MeshShaderFeatures f) {
  // Clearing the detail must come before the next test, so an unlit set also loses coarseDetail
  // and maps to a single key.
  if (f.unlit) f.shadowMode = f.detail = 0;
  if (f.detail == 0) f.coarseDetail = false;
  return f;
}

std::string Defines(const MeshShaderFeatures& f) {
  // GLSL wants the version line ahead of everything else, so it leads the block and the shader
  // body is appended after it.
  return "#version 330 core\n#define SHADOW_MODE " + std::to_string(f.shadowMode) + "\n#define DETAIL " +
         std::to_string(f.detail) + "\n#define SURFACE " + std::to_string(f.surface ? 1 : 0) + "\n#define TEXTURED " +
         std::to_string(f.textured ? 1 : 0) + "\n#define UNLIT " + std::to_string(f.unlit ? 1 : 0) +
         "\n#define FOG_MODE " + std::to_string(f.fogMode) + "\n#define DEPTH_SPLIT " +
         std::to_string(f.depthSplit ? 1 : 0) + "\n#define FINE_DETAIL " + std::to_string(f.coarseDetail ? 0 : 1) + "\n";
}

}  // namespace

int MeshShaderFeatures::Key() const {
  MeshShaderFeatures f = Normalised(*this);
  // Bits 0-1 hold the shadow mode, 2-3 the detail, 4-6 the surface, textured and unlit flags, 7-8
  // the fog mode, 9 the depth split and 10 the coarse flag. Each mode must stay within 0..3 or it
  // spills into its neighbour. Soft shadows, grain and a texture give 2 + 4 + 32 = 38.
  return f.shadowMode | f.detail << 2 | (f.surface ? 1 : 0) << 4 | (f.textured ? 1 : 0) << 5 |
         (f.unlit ? 1 : 0) << 6 | f.fogMode << 7 | (f.depthSplit ? 1 : 0) << 9 |
         (f.coarseDetail ? 1 : 0) << 10;
}

bool MeshPrograms::Init(std::string& error) {
  programs_.clear();
  auto program = std::make_unique<ShaderProgram>();
  MeshShaderFeatures plain;
  std::string defines = Defines(plain);
  if (!program->Build("mesh", (defines + shaders::kMeshVertex).c_str(), (defines + shaders::kMeshFragment).c_str(),
                      error))
    return false;
  programs_.emplace(plain.Key(), std::move(program));
  return true;
}

ShaderProgram* MeshPrograms::Get(const MeshShaderFeatures& features) {
  int key = features.Key();
  auto it = programs_.find(key);
  if (it != programs_.end()) return it->second.get();
  auto program = std::make_unique<ShaderProgram>();
  std::string defines = Defines(Normalised(features));
  std::string error;
  if (!program->Build("mesh", (defines + shaders::kMeshVertex).c_str(), (defines + shaders::kMeshFragment).c_str(),
                      error)) {
    Debug::LogError("Drawing: a mesh shader variant does not build (" + error + "); its meshes are not drawn");
    program.reset();
  }
  // A failed variant is remembered as null, so it is reported once.
  return programs_.emplace(key, std::move(program)).first->second.get();
}

}  // namespace engine
