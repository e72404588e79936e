#pragma once
// The mesh shader, built once per combination of the features a draw uses and kept. A
// software renderer (llvmpipe) runs every branch of a shader for every pixel, so a draw
// without shadows, detail, gloss, texture or fog must not pay for them: each combination is
// its own program, built the first time a draw needs it.
#include <memory>
#include <string>
#include <unordered_map>

#include "platform/window/shader_program.h"

namespace engine {

struct MeshShaderFeatures {
  int shadowMode = 0;    // 0 none, 1 hard, 2 soft
  int detail = 0;        // 0 none, 1 asphalt grain, 2 ground patches
  bool coarseDetail = false;  // of the detail, the coarse pattern only
  bool surface = false;  // model vertices: uv holds gloss and glow
  bool textured = false;
  bool unlit = false;
  int fogMode = 0;       // 0 off, 1 linear, 2 exponential, 3 exponential squared
  bool depthSplit = false;  // clipped to one side of a plane across the view

  // One number per combination; unlit draws ignore the lighting switches.
  int Key() const;
};

class MeshPrograms {
 public:
  // Builds the plainest program, so a driver that cannot build the mesh shader is found at
  // start-up rather than at the first draw.
  bool Init(std::string& error);
  // The program for these features; null (with one log line) if it does not build.
  ShaderProgram* Get(const MeshShaderFeatures& features);
  size_t built() const { return programs_.size(); }

 private:
  std::unordered_map<int, std::unique_ptr<ShaderProgram>> programs_;
};

}  // namespace engine
