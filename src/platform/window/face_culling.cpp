/*
 * Chooses a culling state for each mesh from its solid flag and the sign of its placement's
 * determinant, and calls the GL only when that differs from the remembered state.
 */
#include "platform/window/face_culling.h"

#include "platform/window/gl.h"

namespace engine {

namespace {
float Determinant3(const Matrix4x4& m) {
  return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
         m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}
}  // namespace

void FaceCulling::Before(const Mesh& mesh, const Matrix4x4& model) {
  State wanted = !mesh.solid ? State::Off : Determinant3(model) < 0 ? State::Mirrored : State::Clockwise;
  if (wanted == state_) return;
  if (wanted == State::Off) {
    glDisable(GL_CULL_FACE);
  } else {
    // Switching between Clockwise and Mirrored skips this, as culling is already on.
    if (state_ == State::Off || state_ == State::Unknown) {
      glEnable(GL_CULL_FACE);
      glCullFace(GL_BACK);
    }
    // Front faces wind clockwise seen from outside (see mesh.h); a mirror reverses that.
    glFrontFace(wanted == State::Mirrored ? GL_CCW : GL_CW);
  }
  state_ = wanted;
}

void FaceCulling::End() {
  glDisable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  // Before never wants Unknown, so the next mesh sets the GL afresh.
  state_ = State::Unknown;
}

}  // namespace engine
