/*
 * Checks the generated shapes, the index ranges Validate accepts, and how a mesh keeps its
 * lower-detail versions. One test runs a table of shapes through the same checks on size, winding
 * and normals; the others set up small meshes by hand or tell boxes apart by pointer. Validate
 * returns an empty string for a well-formed mesh and a message otherwise, so the tests look for
 * fragments of that message.
 */
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/mesh.h"

using namespace engine;

TEST(Mesh, GeneratorsAreWellFormedAndFaceOutward) {
  struct Case {
    const char* name;
    std::function<std::shared_ptr<Mesh>()> make;
    Vector3 size;
    // Where "outward" points from a face's centre: away from the middle of the shape.
    std::function<Vector3(Vector3)> outward = [](Vector3 at) { return at; };
  };
  // A torus's faces point away from the middle of its tube.
  auto fromTube = [](Vector3 at) { return at - Vector3(at.x, 0, at.z).normalized() * 1.0f; };
  // Sizes are measured between vertices, so a coarse tube falls short of its full thickness: with
  // 6 sides the highest vertex sits at 60 degrees, giving 0.5 * sin(60) = 0.433 instead of 0.5.
  // The width still reaches 2 * (1 + 0.25) = 2.5.
  const Case cases[] = {
      {"box", [] { return Mesh::Box({2, 3, 4}); }, {2, 3, 4}},
      {"sphere", [] { return Mesh::Sphere(1.5f, 12, 8); }, {3, 3, 3}},
      {"cylinder", [] { return Mesh::Cylinder(0.5f, 2, 12); }, {1, 2, 1}},
      {"capsule", [] { return Mesh::Capsule(0.5f, 3, 12, 4); }, {1, 3, 1}},
      {"torus", [] { return Mesh::Torus(1.0f, 0.25f, 16, 6); }, {2.5f, 0.5f * std::sin(engine::kPi / 3), 2.5f}, fromTube},
      {"plane", [] { return Mesh::Plane(10, 6, 3, 2); }, {10, 0, 6}, [](Vector3) { return Vector3::up(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto m = c.make();
    EXPECT_EQ(m->Validate(), "");
    // With no triangles the winding loop below would pass having checked nothing.
    ASSERT_GT(m->triangleCount(), 0);
    EXPECT_EQ(m->normals.size(), m->vertices.size());
    Vector3 size = m->bounds().size();
    EXPECT_NEAR(size.x, c.size.x, 1e-3f);
    EXPECT_NEAR(size.y, c.size.y, 1e-3f);
    EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    for (size_t t = 0; t < m->triangles.size(); t += 3) {
      Vector3 a = m->vertices[static_cast<size_t>(m->triangles[t])];
      Vector3 b = m->vertices[static_cast<size_t>(m->triangles[t + 1])];
      Vector3 d = m->vertices[static_cast<size_t>(m->triangles[t + 2])];
      // Left unnormalised, so a triangle without area gives 0 and fails the check just as an
      // inward one does.
      Vector3 n = Vector3::Cross(b - a, d - a);
      ASSERT_GT(Vector3::Dot(n, c.outward((a + b + d) / 3.0f)), 0) << "triangle " << t / 3 << " faces inward";
    }
    for (const Vector3& n : m->normals) EXPECT_NEAR(n.magnitude(), 1.0f, 1e-4f);
    // Closed shapes lose their back faces in the drawer; a plane is seen from both sides.
    EXPECT_EQ(m->solid, std::string(c.name) != "plane");
  }
}

TEST(Mesh, ClustersMustBeWholeTrianglesOfTheList) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  m.triangles = {0, 1, 2, 0, 2, 1};
  m.clusters = {{0, 3, {}}, {3, 3, {}}};
  EXPECT_EQ(m.Validate(), "");
  // Against six indices: 3 + 6 runs to 9, -3 starts before the list, 1 starts inside a triangle,
  // and a count of 4 is not whole triangles.
  for (Mesh::Cluster bad : {Mesh::Cluster{3, 6, {}}, Mesh::Cluster{-3, 3, {}}, Mesh::Cluster{1, 3, {}},
                            Mesh::Cluster{0, 4, {}}}) {
    m.clusters = {bad};
    EXPECT_NE(m.Validate().find("cluster of indices " + std::to_string(bad.firstIndex)), std::string::npos)
        << bad.firstIndex << " + " << bad.indexCount;
  }
  // A coarse stretch, when there is one, must be whole triangles of the list too.
  m.clusters = {{0, 3, {}, 3, 3, 50}};
  EXPECT_EQ(m.Validate(), "");
  // 6 + 3 runs past the six indices, and 1 starts inside a triangle.
  for (int bad : {6, 1}) {
    m.clusters = {{0, 3, {}, bad, 3, 50}};
    EXPECT_NE(m.Validate().find("coarse stretch of indices " + std::to_string(bad)), std::string::npos) << bad;
  }
  // Clusters are ranges of the triangle list, so they have to go when it does.
  m.Clear();
  EXPECT_TRUE(m.clusters.empty());
}

TEST(Mesh, ALowerDetailFromTheSameDistanceReplacesTheOneBefore) {
  auto m = Mesh::Sphere();
  auto a = Mesh::Box(), b = Mesh::Box(), c = Mesh::Box();
  m->SetLowerDetail(a, 50);
  m->SetLowerDetail(b, 20);
  // Same distance as a, so c takes its place and the list stays at two entries.
  m->SetLowerDetail(c, 50);
  ASSERT_EQ(m->lowerDetails().size(), 2u);
  EXPECT_EQ(m->lowerDetails()[0].mesh, b);  // nearest first
  EXPECT_EQ(m->lowerDetails()[1].mesh, c);
  // A null mesh removes the entry at that distance.
  m->SetLowerDetail(nullptr, 20);
  m->SetLowerDetail(m, 80);  // never itself
  ASSERT_EQ(m->lowerDetails().size(), 1u);
  EXPECT_EQ(m->lowerDetails()[0].mesh, c);
}

TEST(Mesh, ValidateNamesWhatIsWrong) {
  Mesh m;
  m.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  // Three vertices allow indices 0 to 2, so 3 is the first one out of range.
  m.triangles = {0, 1, 3};
  EXPECT_NE(m.Validate().find("index 3"), std::string::npos);
  m.triangles = {0, 1};
  EXPECT_NE(m.Validate().find("multiple of 3"), std::string::npos);
  m.triangles = {0, 1, 2};
  m.uv = {{0, 0}};
  EXPECT_NE(m.Validate().find("uv"), std::string::npos);
  // An empty uv list is accepted; one entry for three vertices was not.
  m.uv.clear();
  m.RecalculateNormals();
  EXPECT_EQ(m.Validate(), "");
  // The normal follows the winding: the cross product of the first two edges.
  EXPECT_NEAR(m.normals[0].z, 1.0f, 1e-5f);
}
