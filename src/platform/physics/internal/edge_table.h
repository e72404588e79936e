#pragma once
// A mesh's edge table (which triangle edges lie inside the surface, and at what angle), as
// Bullet's btGenerateInternalEdgeInfo builds it. Bullet finds each triangle's neighbours with
// a walk of the mesh's tree per triangle, most of the time a road or terrain piece takes to
// load; here they come from a grid of the mesh's vertices, and Bullet's own edge code does
// the rest, so the table is the same.
#include <BulletCollision/CollisionShapes/btTriangleIndexVertexArray.h>
#include <BulletCollision/CollisionShapes/btTriangleInfoMap.h>

#include <cstdint>

#include "platform/core/math.h"

namespace engine::physics_internal {

// `vertices` and `triangles` are what `array` points at (one part, 32-bit indices, unit
// scale): the triangles' corners as `array` serves them.
void BuildEdgeTable(btTriangleIndexVertexArray& array, const Vector3* vertices, int vertexCount,
                    const int32_t* triangles, int triangleCount, btTriangleInfoMap& out);

}  // namespace engine::physics_internal
