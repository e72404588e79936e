#pragma once
// A 4x4 matrix for the drawer: model, view and projection. Stored column by column
// (m[column * 4 + row]) so it can be handed to OpenGL as it is.
//
// Conventions: model matrices work in the game's left-handed world. The view matrix
// (Camera::worldToCameraMatrix) flips z, so camera space is the usual right-handed OpenGL
// space looking down -z, and the projection matrices are OpenGL's (clip z -1..1). A triangle
// that is clockwise seen from its front in the world is counter-clockwise on screen after the
// flip, which is OpenGL's default front face.
#include <array>

#include "platform/core/math.h"

namespace engine {

struct Matrix4x4 {
  std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  static Matrix4x4 identity() { return {}; }
  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& r, const Vector3& s);
  // Vertical field of view in degrees; OpenGL clip space.
  static Matrix4x4 Perspective(float fovDeg, float aspect, float zNear, float zFar);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

  float& operator()(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
  float operator()(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
  Matrix4x4 operator*(const Matrix4x4& o) const;
  Vector3 MultiplyPoint(const Vector3& p) const;  // with the perspective divide
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  Vector3 MultiplyVector(const Vector3& v) const;
  Matrix4x4 inverse() const;  // identity when singular
  Matrix4x4 transpose() const;
  const float* data() const { return m.data(); }
};

}  // namespace engine
