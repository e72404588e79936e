#pragma once
// Yes/no overlap tests by separating axes, for trigger pairs: no contact points, no depth,
// just whether the solids share an inner point. Solids that only touch do not overlap, as
// with Bullet's own box test, so a body resting flush against a trigger stays outside it.
#include <LinearMath/btTransform.h>

namespace engine::physics_internal {

// Two boxes given by half extents and world placements.
bool BoxesOverlap(const btVector3& halfA, const btTransform& a, const btVector3& halfB, const btTransform& b);

// A box centred on the origin and axis-aligned, and a triangle in the box's frame.
bool BoxTriangleOverlap(const btVector3& half, const btVector3& v0, const btVector3& v1, const btVector3& v2);

}  // namespace engine::physics_internal
