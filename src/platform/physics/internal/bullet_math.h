/*
 * Converts vectors, rotations and poses between the engine's types and Bullet's, and tests engine
 * values for finiteness.
 */
#pragma once
// The engine's vectors and rotations map to Bullet's component for component.
#include <btBulletDynamicsCommon.h>

#include <cmath>

#include "platform/core/math.h"

namespace engine::physics_internal {

inline btVector3 ToBt(const Vector3& v) { return btVector3(v.x, v.y, v.z); }
inline btQuaternion ToBt(const Quaternion& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
// Bullet's constructor takes the rotation first, the reverse of this function's parameter order.
inline btTransform ToBt(const Vector3& p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

inline bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Length is not tested: an all-zero quaternion passes, and only NaN or infinity fails.
inline bool Finite(const Quaternion& q) {
  return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

}  // namespace engine::physics_internal
