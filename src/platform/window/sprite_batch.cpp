/*
 * Gathers triangles in a CPU vector and streams them into one vertex buffer, a draw call per run
 * of equal texture, mode and matrix. Begin sets the state for the triangles appended after it, and
 * Flush uploads, draws and empties the vector. Init must have succeeded first, and the caller has
 * to Flush after the last run, because the destructor draws nothing.
 */
#include "platform/window/sprite_batch.h"

#include <cstddef>

#include "platform/window/shader_sources.h"

namespace engine {

static_assert(sizeof(SpriteVertex) == 9 * sizeof(float), "sprite vertices are packed floats");

SpriteBatch::~SpriteBatch() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool SpriteBatch::Init(std::string& error) {
  if (!program_.Build("sprite", shaders::kSpriteVertex, shaders::kSpriteFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  const GLsizei stride = sizeof(SpriteVertex);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, uv)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(SpriteVertex, color)));
  glBindVertexArray(0);
  return true;
}

void SpriteBatch::Begin(const Matrix4x4& viewProjection, GLuint texture, SpriteMode mode) {
  if (texture == texture_ && mode == mode_ && viewProjection.m == viewProjection_.m) return;
  // Pending triangles go out first, while the members still hold the state they were added under.
  Flush();
  viewProjection_ = viewProjection;
  texture_ = texture;
  mode_ = mode;
}

void SpriteBatch::Triangle(const SpriteVertex& a, const SpriteVertex& b, const SpriteVertex& c) {
  vertices_.push_back(a);
  vertices_.push_back(b);
  vertices_.push_back(c);
}

// Both halves share the diagonal from bl to tr and wind clockwise with y up, which OpenGL's
// default counts as back-facing.
void SpriteBatch::Quad(const SpriteVertex& bl, const SpriteVertex& tl, const SpriteVertex& tr, const SpriteVertex& br) {
  Triangle(bl, tl, tr);
  Triangle(bl, tr, br);
}

void SpriteBatch::Flush() {
  if (vertices_.empty() || !program_.valid()) {
    // Without a built program the triangles are dropped, so the vector does not grow from frame to
    // frame.
    vertices_.clear();
    return;
  }
  program_.Use();
  program_.Set("uViewProjection", viewProjection_);
  program_.Set("uMode", static_cast<int>(mode_));
  program_.Set("uTexture", 0);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(SpriteVertex)), vertices_.data(),
               GL_STREAM_DRAW);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
  glBindVertexArray(0);
  ++drawCalls_;
  vertices_.clear();
}

}  // namespace engine
