#include "platform/physics/internal/overlap_tests.h"

#include <algorithm>
#include <cmath>

namespace engine::physics_internal {

namespace {

// Cross products of edges closer to parallel than this are too short to separate anything:
// the padding keeps rounding noise along them from reading as a gap.
constexpr btScalar kParallel = 1e-6f;

}  // namespace

bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b) {
  // B's frame in A's: rotation r and centre t, with |r| padded for the near-parallel case.
  const btMatrix3x3 r = a.getBasis().transposeTimes(b.getBasis());
  const btVector3 t = a.getBasis().transpose() * (b.getOrigin() - a.getOrigin());
  btScalar absR[3][3], padded[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      absR[i][j] = std::fabs(r[i][j]);
      padded[i][j] = absR[i][j] + kParallel;
    }

  // A box wholly inside the other (a bike in a road's volume, most steps) overlaps it: the
  // edge axes, most of the work, need not be looked at.
  bool bInsideA = true, aInsideB = true;
  for (int i = 0; i < 3; ++i) {  // A's faces
    const btScalar rb = halfB[0] * absR[i][0] + halfB[1] * absR[i][1] + halfB[2] * absR[i][2];
    if (std::fabs(t[i]) >= halfA[i] + rb) return false;
    bInsideA = bInsideA && std::fabs(t[i]) + rb < halfA[i];
  }
  for (int j = 0; j < 3; ++j) {  // B's faces
    const btScalar ra = halfA[0] * absR[0][j] + halfA[1] * absR[1][j] + halfA[2] * absR[2][j];
    const btScalar along = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::fabs(along) >= ra + halfB[j]) return false;
    aInsideB = aInsideB && std::fabs(along) + ra < halfB[j];
  }
  if (bInsideA || aInsideB) return true;
  for (int i = 0; i < 3; ++i) {  // edge against edge: A's axis i crossed with B's axis j
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = halfA[i1] * padded[i2][j] + halfA[i2] * padded[i1][j];
      const btScalar rb = halfB[j1] * padded[i][j2] + halfB[j2] * padded[i][j1];
      const btScalar along = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::fabs(along) >= ra + rb) return false;
    }
  }
  return true;
}

bool BoxTriangleOverlap(const btVector3& half, const btVector3& v0, const btVector3& v1, const btVector3& v2) {
  // The box's faces: the triangle's bounds against the box's.
  for (int i = 0; i < 3; ++i) {
    const btScalar lo = std::min({v0[i], v1[i], v2[i]});
    const btScalar hi = std::max({v0[i], v1[i], v2[i]});
    if (lo >= half[i] || hi <= -half[i]) return false;
  }
  // The triangle's plane against the box's extent along its normal.
  const btVector3 e0 = v1 - v0, e1 = v2 - v1, e2 = v0 - v2;
  const btVector3 normal = e0.cross(e1);
  const btScalar radius = half[0] * std::fabs(normal[0]) + half[1] * std::fabs(normal[1]) + half[2] * std::fabs(normal[2]);
  if (normal.length2() >= kParallel * kParallel && std::fabs(normal.dot(v0)) >= radius) return false;
  // Each box axis crossed with each triangle edge.
  const btVector3* edges[3] = {&e0, &e1, &e2};
  for (const btVector3* e : edges) {
    for (int i = 0; i < 3; ++i) {
      btVector3 axis(0, 0, 0);
      axis[(i + 1) % 3] = -(*e)[(i + 2) % 3];
      axis[(i + 2) % 3] = (*e)[(i + 1) % 3];
      if (axis.length2() < kParallel * kParallel) continue;
      const btScalar p0 = axis.dot(v0), p1 = axis.dot(v1), p2 = axis.dot(v2);
      const btScalar r = half[0] * std::fabs(axis[0]) + half[1] * std::fabs(axis[1]) + half[2] * std::fabs(axis[2]);
      if (std::min({p0, p1, p2}) >= r || std::max({p0, p1, p2}) <= -r) return false;
    }
  }
  return true;
}

}  // namespace engine::physics_internal
