#pragma once
// Leaves out the faces a solid mesh (Mesh::solid) turns away from the camera: on a software
// renderer every triangle costs its setup on the calling thread, and a solid's far side is
// hidden behind its near one anyway. The GL's state is touched only when it changes between
// draws.
#include "platform/render/matrix4x4.h"
#include "platform/render/mesh.h"

namespace engine {

class FaceCulling {
 public:
  // Before drawing `mesh` placed by `model`; a mirroring placement turns the winding round.
  void Before(const Mesh& mesh, const Matrix4x4& model);
  // Culling off again and front faces clockwise, for whatever draws next.
  void End();

 private:
  enum class State { Unknown, Off, Clockwise, Mirrored };
  State state_ = State::Unknown;
};

}  // namespace engine
