#pragma once
// Triangle meshes for the drawer, and generators for the shapes the game builds from code.
// Front faces wind clockwise seen from outside (the left-handed convention); see matrix4x4.h
// for how that meets OpenGL. The drawer uploads a mesh again whenever its version changes.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/bounds.h"
#include "platform/core/math.h"

namespace engine {

class Mesh {
 public:
  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;   // empty, or one per vertex
  std::vector<Vector2> uv;        // empty, or one per vertex
  std::vector<Color> colors;      // empty, or one per vertex
  std::vector<int32_t> triangles; // three vertex indices per triangle
  // Seen from outside only (a closed solid, or one open where no view reaches) with its faces
  // wound as its normals point: the drawer leaves out the faces turned away from the camera,
  // about half of such a mesh's triangles. The shape generators but the plane make solids.
  bool solid = false;

  // Stretches of the triangle list with their own bounds (in the mesh's space), for a mesh
  // merged from things spread over a large area: the drawer skips the stretches out of view.
  // Empty: the mesh is drawn whole. Whoever fills the arrays fills these.
  // A cluster may have a coarser stretch of the same list standing in for it from
  // `coarseFrom` on (metres as a 60-degree view 720 pixels high sees them, as for lower-detail
  // meshes below); none while coarseIndexCount is 0. The coarse stretch must meet its
  // neighbours' edges as the cluster does, since either may be drawn beside the other.
  struct Cluster {
    int firstIndex = 0;
    int indexCount = 0;
    Bounds bounds;
    int coarseFirstIndex = 0;
    int coarseIndexCount = 0;
    float coarseFrom = 0;
  };
  std::vector<Cluster> clusters;

  int vertexCount() const { return static_cast<int>(vertices.size()); }
  int triangleCount() const { return static_cast<int>(triangles.size() / 3); }
  const Bounds& bounds() const { return bounds_; }
  uint64_t version() const { return version_; }

  void Clear();
  void RecalculateBounds();
  // Smooth normals: each vertex gets the normalised sum of its triangles' face normals.
  void RecalculateNormals();
  // Call after editing the arrays: recomputes the bounds and bumps the version.
  void MarkModified();
  // Empty when the mesh is well formed; else what is wrong (index out of range, triangle list
  // not a multiple of three, attribute counts that differ from the vertex count).
  std::string Validate() const;

  // A mesh whose arrays are made when first drawn: until Realize() it is empty but for its
  // name (no bounds either), so a run that draws nothing never pays for them. `fill` writes
  // the arrays; it runs once, and whatever it reads must outlive the mesh.
  static std::shared_ptr<Mesh> Deferred(std::string name, std::function<void(Mesh&)> fill);
  // Makes a deferred mesh's arrays (the drawer's collection does, for what it draws); nothing
  // for any other mesh.
  void Realize();
  bool deferred() const { return static_cast<bool>(fill_); }

  // Coarser stand-ins of the same shape, drawn in its place from a distance on (metres as a
  // 60-degree view 720 pixels high sees them; the drawer converts its own view's). Nearest
  // first; a stand-in may be deferred.
  struct LowerDetail {
    std::shared_ptr<Mesh> mesh;
    float fromDistance = 0;
  };
  const std::vector<LowerDetail>& lowerDetails() const { return lowerDetails_; }
  // Adds a stand-in, or replaces the one from the same distance (a null mesh removes it).
  void SetLowerDetail(std::shared_ptr<Mesh> mesh, float fromDistance);

  // Generators, centred on the origin.
  static std::shared_ptr<Mesh> Box(const Vector3& size = Vector3::one());
  static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int longitudeSegments = 24, int latitudeRings = 16);
  // Axis along y, caps included.
  static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 24);
  // Axis along y; height is the full length, hemispheres included (at least 2 * radius).
  static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
  // A ring round the y axis: `radius` from the centre to the middle of the tube, `tube` the
  // tube's own radius; `sides` faces round the tube.
  static std::shared_ptr<Mesh> Torus(float radius = 0.5f, float tube = 0.1f, int segments = 24, int sides = 8);
  // On the xz plane facing +y, width along x and depth along z.
  static std::shared_ptr<Mesh> Plane(float width = 10.0f, float depth = 10.0f, int xSegments = 1, int zSegments = 1);

 private:
  Bounds bounds_;
  uint64_t version_ = 1;
  std::function<void(Mesh&)> fill_;
  std::vector<LowerDetail> lowerDetails_;
};

}  // namespace engine
