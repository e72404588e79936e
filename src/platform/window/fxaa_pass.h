#pragma once
// Fast approximate antialiasing: smooths the stair-steps of polygon edges in the finished 3D
// view as it is copied (and scaled) into the frame, in one full-screen pass. Far cheaper than
// multisampling on a software renderer, so it is the default where multisampling is off.
// The levels without it scale their smaller view up through the same pass's plain copy: on
// the software renderer a copy drawn so costs less than the driver's scaling blit.
#include <string>

#include "platform/window/gl.h"
#include "platform/window/shader_program.h"

namespace engine {

class FxaaPass {
 public:
  FxaaPass() = default;
  FxaaPass(const FxaaPass&) = delete;
  FxaaPass& operator=(const FxaaPass&) = delete;
  ~FxaaPass();

  bool Init(std::string& error);
  // Draws `source` (a colour texture of sourceWidth x sourceHeight) filtered into the
  // rectangle (0, 0, width, height) of framebuffer `destination`.
  void Apply(GLuint source, int sourceWidth, int sourceHeight, GLuint destination, int width, int height);
  // The same copy, scaled with linear filtering and nothing smoothed.
  void Copy(GLuint source, GLuint destination, int width, int height);

 private:
  void Draw(ShaderProgram& program, GLuint source, GLuint destination, int width, int height);
  ShaderProgram program_, copy_;
  GLuint vao_ = 0;
};

}  // namespace engine
