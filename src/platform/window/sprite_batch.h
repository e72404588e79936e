#pragma once
// Textured, coloured triangles gathered on the CPU and drawn in one call per texture and
// mode: interface shapes, glyphs, particles and 3D texts all go through it.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/matrix4x4.h"
#include "platform/window/gl.h"
#include "platform/window/shader_program.h"

namespace engine {

enum class SpriteMode { Texture = 0, Glyphs = 1, SoftDisc = 2 };

struct SpriteVertex {
  Vector3 position;
  Vector2 uv;
  Color color;
};

class SpriteBatch {
 public:
  SpriteBatch() = default;
  SpriteBatch(const SpriteBatch&) = delete;
  SpriteBatch& operator=(const SpriteBatch&) = delete;
  ~SpriteBatch();

  bool Init(std::string& error);
  // Starts a run of triangles drawn with this texture and mode (drawing the previous run if
  // it differs).
  void Begin(const Matrix4x4& viewProjection, GLuint texture, SpriteMode mode);
  void Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c);
  // Corners in order bottom-left, top-left, top-right, bottom-right.
  void Quad(const SpriteVertex& bl, const SpriteVertex& tl, const SpriteVertex& tr, const SpriteVertex& br);
  void Flush();
  size_t drawCalls() const { return drawCalls_; }
  void ResetStats() { drawCalls_ = 0; }

 private:
  ShaderProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<SpriteVertex> vertices_;
  Matrix4x4 viewProjection_;
  GLuint texture_ = 0;
  SpriteMode mode_ = SpriteMode::Texture;
  size_t drawCalls_ = 0;
};

}  // namespace engine
