// The model loader on small .glb files made here: what it reads (names, hierarchy, placements
// mirrored into the engine's axes, colours from materials) and how it refuses broken files.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/gltf_reader.h"
#include "platform/render/model_asset.h"
#include "platform/render/renderer.h"

namespace engine {
namespace {

// One triangle in material "Paint" on node "Part", a child of "Root" placed at (1, 2, 3) and
// turned a quarter about y.
tinygltf::Model TriangleModel() {
  tinygltf::Model m;
  const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
  const float normals[] = {0, 0, 1, 0, 0, 1, 0, 0, 1};
  const uint16_t indices[] = {0, 1, 2};
  tinygltf::Buffer buffer;
  buffer.data.resize(sizeof positions + sizeof normals + sizeof indices);
  std::memcpy(buffer.data.data(), positions, sizeof positions);
  std::memcpy(buffer.data.data() + sizeof positions, normals, sizeof normals);
  std::memcpy(buffer.data.data() + sizeof positions + sizeof normals, indices, sizeof indices);
  m.buffers.push_back(buffer);
  auto view = [&](size_t offset, size_t length) {
    tinygltf::BufferView v;
    v.buffer = 0;
    v.byteOffset = offset;
    v.byteLength = length;
    m.bufferViews.push_back(v);
    return static_cast<int>(m.bufferViews.size() - 1);
  };
  auto accessor = [&](int view, int componentType, int type, size_t count) {
    tinygltf::Accessor a;
    a.bufferView = view;
    a.componentType = componentType;
    a.type = type;
    a.count = count;
    if (type == TINYGLTF_TYPE_VEC3) a.minValues = {0, 0, 0}, a.maxValues = {1, 1, 1};
    m.accessors.push_back(a);
    return static_cast<int>(m.accessors.size() - 1);
  };
  int pos = accessor(view(0, sizeof positions), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int nor = accessor(view(sizeof positions, sizeof normals), TINYGLTF_COMPONENT_TYPE_FLOAT, TINYGLTF_TYPE_VEC3, 3);
  int idx = accessor(view(sizeof positions + sizeof normals, sizeof indices), TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT,
                     TINYGLTF_TYPE_SCALAR, 3);
  tinygltf::Material paint;
  paint.name = "Paint";
  paint.pbrMetallicRoughness.baseColorFactor = {1, 0, 0, 1};
  paint.pbrMetallicRoughness.roughnessFactor = 0.2;
  m.materials.push_back(paint);
  tinygltf::Primitive prim;
  prim.attributes = {{"POSITION", pos}, {"NORMAL", nor}};
  prim.indices = idx;
  prim.material = 0;
  prim.mode = TINYGLTF_MODE_TRIANGLES;
  tinygltf::Mesh mesh;
  mesh.name = "Triangle";
  mesh.primitives.push_back(prim);
  m.meshes.push_back(mesh);
  tinygltf::Node root, part;
  root.name = "Root";
  root.children = {1};
  part.name = "Part";
  part.mesh = 0;
  part.translation = {1, 2, 3};
  part.rotation = {0, std::sqrt(0.5), 0, std::sqrt(0.5)};
  m.nodes = {root, part};
  tinygltf::Scene scene;
  scene.nodes = {0};
  m.scenes.push_back(scene);
  m.defaultScene = 0;
  m.asset.version = "2.0";
  return m;
}

std::vector<unsigned char> Glb(const tinygltf::Model& m) {
  std::ostringstream out;
  tinygltf::TinyGLTF writer;
  EXPECT_TRUE(writer.WriteGltfSceneToStream(&m, out, false, true));
  std::string s = out.str();
  return {s.begin(), s.end()};
}

TEST(ModelAsset, ReadsNamesHierarchyAndPlacementsInTheEngineAxes) {
  ModelLoadResult r = LoadModelBytes("triangle.glb", Glb(TriangleModel()));
  ASSERT_TRUE(r.model) << r.error;
  const ModelAsset& m = *r.model;
  ASSERT_EQ(m.roots, std::vector<int>{0});
  const ModelNode* part = m.FindNode("Part");
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->parent, 0);
  // glTF's +x is the engine's -x: positions, vertices and the turn all mirror.
  EXPECT_FLOAT_EQ(part->position.x, -1);
  EXPECT_FLOAT_EQ(part->position.z, 3);
  Vector3 turned = part->rotation * Vector3{0, 0, 1};
  EXPECT_NEAR(turned.x, -1, 1e-5);  // +z turned a quarter toward glTF's +x, the engine's -x
  const Mesh& mesh = *m.meshes[0].mesh;
  ASSERT_EQ(mesh.vertexCount(), 3);
  EXPECT_FLOAT_EQ(mesh.vertices[1].x, -1);
  EXPECT_EQ(mesh.triangles, (std::vector<int32_t>{0, 2, 1}));  // winding reversed with the mirror
  EXPECT_FLOAT_EQ(mesh.colors[0].r, 1);
  EXPECT_FLOAT_EQ(mesh.colors[0].g, 0);
  EXPECT_GT(mesh.uv[0].x, 0.5f);  // smooth paint shines
  EXPECT_EQ(m.meshes[0].ranges[0].material, "Paint");
}

// glTF's materials are one-sided unless they say otherwise: such a mesh is a solid, whose
// back faces the drawer leaves out; one double-sided primitive keeps them all.
TEST(ModelAsset, OneSidedMaterialsMakeASolid) {
  for (bool doubleSided : {false, true}) {
    tinygltf::Model model = TriangleModel();
    model.materials[0].doubleSided = doubleSided;
    ModelLoadResult r = LoadModelBytes("triangle.glb", Glb(model));
    ASSERT_TRUE(r.model) << r.error;
    EXPECT_EQ(r.model->meshes[0].mesh->solid, !doubleSided);
  }
}

TEST(ModelAsset, MissingNodesAreNamed) {
  ModelLoadResult r = LoadModelBytes("triangle.glb", Glb(TriangleModel()));
  ASSERT_TRUE(r.model) << r.error;
  EXPECT_EQ(r.model->FindNode("Wheel"), nullptr);
  EXPECT_EQ(r.model->MissingNodes({"Root", "Part"}), "");
  EXPECT_EQ(r.model->MissingNodes({"Root", "Wheel", "Fork"}), "triangle.glb: no node named \"Wheel\", \"Fork\"");
}

TEST(ModelAsset, BrokenFilesGiveClearErrors) {
  EXPECT_EQ(LoadModelFile("/nonexistent/bike.glb").error, "/nonexistent/bike.glb: cannot open");

  std::vector<unsigned char> text = {'{', '"', 'a', '"', ':', '1', '}', ' ', ' ', ' ', ' ', ' '};
  EXPECT_EQ(LoadModelBytes("x.glb", text).error, "x.glb: not a glTF binary file (no glTF header)");

  std::vector<unsigned char> good = Glb(TriangleModel());
  std::vector<unsigned char> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  ModelLoadResult cut = LoadModelBytes("cut.glb", truncated);
  EXPECT_FALSE(cut.model);
  EXPECT_EQ(cut.error.rfind("cut.glb: ", 0), 0u) << cut.error;

  tinygltf::Model far = TriangleModel();
  far.accessors[0].count = 1000;  // past the end of its view
  ModelLoadResult past = LoadModelBytes("far.glb", Glb(far));
  EXPECT_FALSE(past.model);
  EXPECT_NE(past.error.find("reaches past its buffer"), std::string::npos) << past.error;

  tinygltf::Model loop = TriangleModel();
  loop.nodes[1].children = {0};  // a child that is its own parent's parent
  EXPECT_FALSE(LoadModelBytes("loop.glb", Glb(loop)).model);
}

TEST(ModelAsset, CopiesTakeTheirOwnLiveryAndLeaveTheModelAlone) {
  World world;
  ModelLoadResult r = LoadModelBytes("triangle.glb", Glb(TriangleModel()));
  ASSERT_TRUE(r.model) << r.error;
  GameObject& plain = InstantiateModel(*r.model, nullptr);
  GameObject& blue = InstantiateModel(*r.model, nullptr, ModelLook{{{"Paint", Color{0, 0, 1}}}});
  EXPECT_EQ(plain.name(), "Root");
  Transform* part = blue.transform().Find("Part");
  ASSERT_NE(part, nullptr);
  EXPECT_FLOAT_EQ(part->localPosition().x, -1);
  auto* filter = part->gameObject().GetComponent<MeshFilter>();
  ASSERT_NE(filter, nullptr);
  EXPECT_FLOAT_EQ(filter->sharedMesh->colors[0].b, 1);
  EXPECT_FLOAT_EQ(r.model->meshes[0].mesh->colors[0].r, 1);  // the shared model keeps its red
  auto* plainFilter = plain.transform().Find("Part")->gameObject().GetComponent<MeshFilter>();
  EXPECT_EQ(plainFilter->sharedMesh, r.model->meshes[0].mesh);  // no livery: shared, not copied
}

}  // namespace
}  // namespace engine
