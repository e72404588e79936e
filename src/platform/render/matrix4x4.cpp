/*
 * Builds and combines the drawer's matrices, each builder starting from the identity and
 * overwriting just the entries it needs. Products apply the right-hand factor first to a column
 * vector, which fixes the order in TRS and in the camera's view matrix. Only inverse goes through
 * glm.
 */
#include "platform/render/matrix4x4.h"

#include <cmath>
#include <glm/gtc/type_ptr.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

namespace engine {

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
  Matrix4x4 r;
  r(0, 3) = t.x;
  r(1, 3) = t.y;
  r(2, 3) = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Rotate(const Quaternion& qIn) {
  Quaternion q = qIn.normalized();
  // Each column is where the rotation sends one axis. Normalising first keeps the columns at unit
  // length for a quaternion that has drifted.
  Vector3 cols[3] = {q * Vector3::right(), q * Vector3::up(), q * Vector3::forward()};
  Matrix4x4 r;
  for (int c = 0; c < 3; ++c) {
    r(0, c) = cols[c].x;
    r(1, c) = cols[c].y;
    r(2, c) = cols[c].z;
  }
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  Matrix4x4 r;
  r(0, 0) = s.x;
  r(1, 1) = s.y;
  r(2, 2) = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  // Scale acts first and translation last, so the offset is not scaled: x = 1 with scale 2, no
  // rotation and offset 5 gives 7.
  return Translate(t) * Rotate(q) * Scale(s);
}

Matrix4x4 Matrix4x4::Perspective(float fovDeg, float aspect, float n, float f) {
  Matrix4x4 r;
  float t = 1.0f / std::tan(fovDeg * kDeg2Rad * 0.5f);
  r(0, 0) = t / (aspect != 0 ? aspect : 1.0f);
  r(1, 1) = t;
  // Maps the near plane to -1 and the far plane to 1 after the divide. With n = 1 and f = 3 the
  // entries are -2 and -3: z = -1 gives -1 / 1, z = -3 gives 3 / 3. Equal planes would divide by
  // zero.
  r(2, 2) = -(f + n) / (f - n);
  r(2, 3) = -2.0f * f * n / (f - n);
  r(3, 2) = -1.0f;
  // Makes w equal to -z, the distance ahead; the identity's 1 in the corner must be cleared for
  // that.
  r(3, 3) = 0.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float l, float rr, float b, float t, float n, float f) {
  Matrix4x4 r;
  r(0, 0) = 2.0f / (rr - l);
  r(1, 1) = 2.0f / (t - b);
  r(2, 2) = -2.0f / (f - n);
  r(0, 3) = -(rr + l) / (rr - l);
  r(1, 3) = -(t + b) / (t - b);
  r(2, 3) = -(f + n) / (f - n);
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) {
      float s = 0;
      for (int k = 0; k < 4; ++k) s += (*this)(row, k) * o(k, col);
      r(row, col) = s;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  const Matrix4x4& a = *this;
  float x = a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3);
  float y = a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3);
  float z = a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3);
  float w = a(3, 0) * p.x + a(3, 1) * p.y + a(3, 2) * p.z + a(3, 3);
  if (std::fabs(w) < 1e-12f) w = 1e-12f;
  return {x / w, y / w, z / w};
}

Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * p.x + a(0, 1) * p.y + a(0, 2) * p.z + a(0, 3),
          a(1, 0) * p.x + a(1, 1) * p.y + a(1, 2) * p.z + a(1, 3),
          a(2, 0) * p.x + a(2, 1) * p.y + a(2, 2) * p.z + a(2, 3)};
}

// Leaves out the translation column, so it suits directions and offsets, not positions.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  const Matrix4x4& a = *this;
  return {a(0, 0) * v.x + a(0, 1) * v.y + a(0, 2) * v.z, a(1, 0) * v.x + a(1, 1) * v.y + a(1, 2) * v.z,
          a(2, 0) * v.x + a(2, 1) * v.y + a(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::inverse() const {
  glm::mat4 g = glm::make_mat4(m.data());
  // The threshold also catches tiny scales: a uniform scale of 1e-7 has determinant 1e-21 and
  // returns the identity.
  if (std::fabs(glm::determinant(g)) < 1e-20f) return identity();
  glm::mat4 inv = glm::inverse(g);
  Matrix4x4 r;
  const float* p = glm::value_ptr(inv);
  for (size_t i = 0; i < 16; ++i) r.m[i] = p[i];
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

}  // namespace engine
