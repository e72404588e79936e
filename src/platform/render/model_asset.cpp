/*
 * Turns a binary glTF model into engine meshes and a node tree, then into game objects on demand.
 * LoadModelFile reads the bytes and hands them to LoadModelBytes, which parses them and calls
 * Convert: meshes first, then nodes, parent links and roots. SharedModel keeps each outcome by
 * path, so a model is converted once however many scenes ask for it. The InstantiateModel
 * functions walk the finished tree and build one object per node, with Recoloured supplying either
 * the shared mesh or a repainted copy. Failures in loading travel as a false return or a null
 * model with an error text.
 */
#include "platform/render/model_asset.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/render/gltf_reader.h"
#include "platform/render/renderer.h"

#ifndef BIKERACE_ASSET_DIR
// Used when the build defines no directory; ModelDirectory falls back on it when the environment
// variable is unset or empty.
#define BIKERACE_ASSET_DIR "assets"
#endif

namespace engine {

namespace {

// 32 * 2^20 = 33,554,432 bytes; a file of exactly this size is still accepted.
constexpr std::streamoff kMaxModelBytes = 32 << 20;

// One accessor read as floats, `width` per element (normalised integers become 0..1).
bool ReadFloats(const tinygltf::Model& m, int accessorIndex, int width, std::vector<float>& out, std::string& error) {
  // Each failure uses the comma operator: it stores the message in `error`, then returns false.
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size()))
    return error = "accessor " + std::to_string(accessorIndex) + " does not exist", false;
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessorIndex)];
  int components = tinygltf::GetNumComponentsInType(static_cast<uint32_t>(a.type));
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  // More components than asked for is fine: reading a VEC4 with width 3 takes the first three and
  // the stride steps over the rest.
  if (components < width || size <= 0) return error = "accessor " + std::to_string(accessorIndex) + " has the wrong type", false;
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()) || a.sparse.isSparse)
    return error = "accessor " + std::to_string(accessorIndex) + " has no plain buffer view", false;
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size()))
    return error = "buffer view " + std::to_string(a.bufferView) + " has no buffer", false;
  const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  int stride = a.ByteStride(v);
  if (stride <= 0) return error = "accessor " + std::to_string(accessorIndex) + " has a bad stride", false;
  size_t start = v.byteOffset + a.byteOffset;
  size_t element = static_cast<size_t>(components) * static_cast<size_t>(size);
  // The last element needs only its own bytes, not a full stride. Three VEC3 floats interleaved at
  // stride 32 end at start + 2 * 32 + 12 = start + 76; asking for 96 would refuse valid
  // interleaved data.
  if (a.count > 0 && (start + static_cast<size_t>(stride) * (a.count - 1) + element > v.byteOffset + v.byteLength ||
                      v.byteOffset + v.byteLength > data.size()))
    return error = "accessor " + std::to_string(accessorIndex) + " reaches past its buffer", false;
  out.resize(a.count * static_cast<size_t>(width));
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* p = data.data() + start + i * static_cast<size_t>(stride);
    for (int c = 0; c < width; ++c) {
      const unsigned char* q = p + c * size;
      float f = 0;
      switch (a.componentType) {
        // memcpy because the bytes at `q` need not be aligned for a float; the 16-bit case below
        // does the same.
        case TINYGLTF_COMPONENT_TYPE_FLOAT: std::memcpy(&f, q, 4); break;
        // A normalised byte of 51 becomes 51 / 255 = 0.2; one that is not normalised stays 51.
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: f = static_cast<float>(*q) / (a.normalized ? 255.0f : 1.0f); break;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
          uint16_t s;
          std::memcpy(&s, q, 2);
          f = static_cast<float>(s) / (a.normalized ? 65535.0f : 1.0f);
          break;
        }
        default: return error = "accessor " + std::to_string(accessorIndex) + " has an unsupported component type", false;
      }
      if (!std::isfinite(f)) return error = "accessor " + std::to_string(accessorIndex) + " holds a non-finite number", false;
      out[i * static_cast<size_t>(width) + static_cast<size_t>(c)] = f;
    }
  }
  return true;
}

// Reads indices tightly packed, stepping by the component size, and widens 8- and 16-bit values to
// 32 bits. The values themselves are not checked here: ConvertMesh compares them with the vertex
// count of their primitive.
bool ReadIndices(const tinygltf::Model& m, int accessorIndex, std::vector<uint32_t>& out, std::string& error) {
  if (accessorIndex < 0 || accessorIndex >= static_cast<int>(m.accessors.size()))
    return error = "index accessor " + std::to_string(accessorIndex) + " does not exist", false;
  const tinygltf::Accessor& a = m.accessors[static_cast<size_t>(accessorIndex)];
  if (a.bufferView < 0 || a.bufferView >= static_cast<int>(m.bufferViews.size()))
    return error = "index accessor has no buffer view", false;
  const tinygltf::BufferView& v = m.bufferViews[static_cast<size_t>(a.bufferView)];
  if (v.buffer < 0 || v.buffer >= static_cast<int>(m.buffers.size())) return error = "index view has no buffer", false;
  const std::vector<unsigned char>& data = m.buffers[static_cast<size_t>(v.buffer)].data;
  int size = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(a.componentType));
  if (size != 1 && size != 2 && size != 4) return error = "indices of an unsupported type", false;
  size_t start = v.byteOffset + a.byteOffset;
  if (start + a.count * static_cast<size_t>(size) > v.byteOffset + v.byteLength || v.byteOffset + v.byteLength > data.size())
    return error = "index accessor reaches past its buffer", false;
  out.resize(a.count);
  for (size_t i = 0; i < a.count; ++i) {
    const unsigned char* q = data.data() + start + i * static_cast<size_t>(size);
    if (size == 1) out[i] = *q;
    else if (size == 2) {
      uint16_t s;
      std::memcpy(&s, q, 2);
      out[i] = s;
    } else std::memcpy(&out[i], q, 4);
  }
  return true;
}

// Gloss from the metal-rough model: smooth and metallic surfaces shine.
float GlossOf(const tinygltf::Material& mat) {
  const auto& pbr = mat.pbrMetallicRoughness;
  float smooth = 1.0f - static_cast<float>(pbr.roughnessFactor);
  // Metalness only scales what smoothness gives: roughness 0.25 yields 0.75 * 0.6 = 0.45 for a
  // non-metal and 0.75 for full metal, while roughness 1 yields 0 for both.
  return Mathf::Clamp01(smooth * (0.6f + 0.4f * static_cast<float>(pbr.metallicFactor)));
}

// Merges the triangle primitives of one glTF mesh into a single Mesh, appending to the same arrays
// and noting each primitive's vertex range. `out.mesh` is set only at the end, so it stays null
// when this returns false, though `out.ranges` may already hold entries.
bool ConvertMesh(const tinygltf::Model& m, const tinygltf::Mesh& source, ModelMesh& out, std::string& error) {
  auto mesh = std::make_shared<Mesh>();
  mesh->name = source.name;
  // One-sided materials (glTF's default) make a solid; one double-sided primitive does not.
  mesh->solid = true;
  for (const tinygltf::Primitive& prim : source.primitives) {
    // An unset mode (-1) counts as triangles, glTF's default. Lines, points, strips and fans are
    // skipped without an error, so a mesh made only of those comes out empty.
    if (prim.mode != TINYGLTF_MODE_TRIANGLES && prim.mode != -1) continue;
    auto pos = prim.attributes.find("POSITION");
    if (pos == prim.attributes.end()) return error = "mesh " + source.name + " has a primitive without positions", false;
    std::vector<float> p, n, c;
    if (!ReadFloats(m, pos->second, 3, p, error)) return false;
    size_t count = p.size() / 3;
    if (auto it = prim.attributes.find("NORMAL"); it != prim.attributes.end()) {
      if (!ReadFloats(m, it->second, 3, n, error)) return false;
      if (n.size() != p.size()) return error = "mesh " + source.name + ": normals do not match the positions", false;
    }
    int colourWidth = 0;
    if (auto it = prim.attributes.find("COLOR_0"); it != prim.attributes.end()) {
      // The clamp only keeps this lookup in range; a bad index is still refused by ReadFloats
      // below, which gets the original value. The list cannot be empty here, since the positions
      // were read from it.
      const auto& a = m.accessors[static_cast<size_t>(std::clamp(it->second, 0, static_cast<int>(m.accessors.size()) - 1))];
      colourWidth = a.type == TINYGLTF_TYPE_VEC4 ? 4 : 3;
      if (!ReadFloats(m, it->second, colourWidth, c, error)) return false;
      if (c.size() != count * static_cast<size_t>(colourWidth))
        return error = "mesh " + source.name + ": colours do not match the positions", false;
    }
    // What a primitive without a valid material keeps: white, no gloss, no glow and an empty
    // material name.
    Color base = Color::white();
    float gloss = 0, glow = 0;
    std::string materialName;
    if (prim.material >= 0 && prim.material < static_cast<int>(m.materials.size())) {
      const tinygltf::Material& mat = m.materials[static_cast<size_t>(prim.material)];
      materialName = mat.name;
      if (mat.doubleSided) mesh->solid = false;
      const auto& f = mat.pbrMetallicRoughness.baseColorFactor;
      if (f.size() == 4)
        base = {static_cast<float>(f[0]), static_cast<float>(f[1]), static_cast<float>(f[2]), static_cast<float>(f[3])};
      gloss = GlossOf(mat);
      const auto& e = mat.emissiveFactor;
      // Glow is on or off for the whole primitive. Emission of (0.5, 0.2, 0) sums to 0.7, so it
      // replaces the base colour and leaves alpha alone; (0.01, 0.01, 0.01) sums to 0.03 and is
      // ignored.
      if (e.size() == 3 && e[0] + e[1] + e[2] > 0.05) {
        glow = 1;
        base = {static_cast<float>(e[0]), static_cast<float>(e[1]), static_cast<float>(e[2]), base.a};
      }
    }
    // GlTF indices start at 0 in each primitive, so they must be shifted by the vertices already
    // merged.
    int first = mesh->vertexCount();
    for (size_t i = 0; i < count; ++i) {
      mesh->vertices.push_back({-p[i * 3], p[i * 3 + 1], p[i * 3 + 2]});
      // Normals are mirrored in x with the positions. A primitive without them still gets one per
      // vertex, because the merged array must match the vertex count once another primitive has
      // supplied some.
      mesh->normals.push_back(n.empty() ? Vector3::up() : Vector3{-n[i * 3], n[i * 3 + 1], n[i * 3 + 2]});
      Color v = base;
      if (colourWidth) {
        const float* k = &c[i * static_cast<size_t>(colourWidth)];
        // Vertex colour multiplies the material's colour: base red 0.8 with vertex red 0.5 gives
        // 0.4. Three-component colours leave alpha as the material set it.
        v = {base.r * k[0], base.g * k[1], base.b * k[2], base.a * (colourWidth == 4 ? k[3] : 1.0f)};
      }
      mesh->colors.push_back(v);
      mesh->uv.push_back({gloss, glow});
    }
    std::vector<uint32_t> indices;
    if (prim.indices >= 0) {
      if (!ReadIndices(m, prim.indices, indices, error)) return false;
    } else {
      // Without an index list the vertices are taken in order, three to a triangle.
      for (uint32_t i = 0; i < count; ++i) indices.push_back(i);
    }
    if (indices.size() % 3) return error = "mesh " + source.name + ": index count is not a multiple of three", false;
    for (size_t t = 0; t + 2 < indices.size(); t += 3) {
      for (size_t k : {size_t{0}, size_t{2}, size_t{1}}) {  // mirrored: reverse the winding
        // Checked against this primitive's own count before the shift, or a bad index could land
        // on another primitive's vertices unnoticed. With `first` at 100, indices 0, 1, 2 are
        // stored as 100, 102, 101.
        if (indices[t + k] >= count) return error = "mesh " + source.name + ": an index points past its vertices", false;
        mesh->triangles.push_back(first + static_cast<int32_t>(indices[t + k]));
      }
    }
    // One range per primitive, not per material: two primitives sharing a material give two
    // ranges, and Recoloured visits both.
    out.ranges.push_back({materialName, first, static_cast<int>(count)});
  }
  // Needed once the arrays are complete: it computes the bounds, which would otherwise still be
  // those of an empty mesh.
  mesh->MarkModified();
  out.mesh = std::move(mesh);
  return true;
}

// Writes a node's local placement, mirrored in x to match the vertices. A 16-number matrix takes
// precedence over separate parts; a part that is absent leaves the default already in `out`.
void PlaceNode(const tinygltf::Node& n, ModelNode& out) {
  if (n.matrix.size() == 16) {
    glm::mat4 mat;
    // Both glTF and glm store columns one after another, so element 12 becomes mat[3][0], the x
    // translation.
    for (int i = 0; i < 16; ++i) mat[i / 4][i % 4] = static_cast<float>(n.matrix[static_cast<size_t>(i)]);
    // The length of each of the first three columns is the scale on that axis; dividing it out
    // leaves the pure rotation that quat_cast expects.
    glm::vec3 s{glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])), glm::length(glm::vec3(mat[2]))};
    glm::mat3 r{glm::vec3(mat[0]) / s.x, glm::vec3(mat[1]) / s.y, glm::vec3(mat[2]) / s.z};
    glm::quat q = glm::quat_cast(r);
    out.position = {-mat[3][0], mat[3][1], mat[3][2]};
    // Mirroring x flips the signs of y and z in the quaternion: a quarter turn about y, (0, 0.707,
    // 0, 0.707), becomes (0, -0.707, 0, 0.707), while a turn about x is unchanged.
    out.rotation = Quaternion{q.x, -q.y, -q.z, q.w}.normalized();
    out.scale = {s.x, s.y, s.z};
    return;
  }
  if (n.translation.size() == 3)
    out.position = {-static_cast<float>(n.translation[0]), static_cast<float>(n.translation[1]),
                    static_cast<float>(n.translation[2])};
  if (n.rotation.size() == 4)  // mirrored in x: the axis turns with it and the angle reverses
    out.rotation = Quaternion{static_cast<float>(n.rotation[0]), -static_cast<float>(n.rotation[1]),
                              -static_cast<float>(n.rotation[2]), static_cast<float>(n.rotation[3])}
                       .normalized();
  // Scale has no sign change, since mirroring x does not alter a stretch along the axes.
  if (n.scale.size() == 3)
    out.scale = {static_cast<float>(n.scale[0]), static_cast<float>(n.scale[1]), static_cast<float>(n.scale[2])};
}

// Fills `out` from the parsed file and stops at the first error, leaving it partly filled;
// LoadModelBytes then drops it. Meshes and nodes keep the file's order, so glTF indices serve
// unchanged as indices into `out`.
bool Convert(const tinygltf::Model& m, ModelAsset& out, std::string& error) {
  for (const tinygltf::Mesh& mesh : m.meshes) {
    ModelMesh converted;
    if (!ConvertMesh(m, mesh, converted, error)) return false;
    if (std::string why = converted.mesh->Validate(); !why.empty()) return error = "mesh " + mesh.name + ": " + why, false;
    out.meshes.push_back(std::move(converted));
  }
  int count = static_cast<int>(m.nodes.size());
  // Sized before the loop because a node may name a child that comes later in the list, whose
  // parent is then written before its own turn.
  out.nodes.resize(m.nodes.size());
  for (int i = 0; i < count; ++i) {
    const tinygltf::Node& n = m.nodes[static_cast<size_t>(i)];
    ModelNode& node = out.nodes[static_cast<size_t>(i)];
    node.name = n.name;
    PlaceNode(n, node);
    // Only the upper end is checked: -1 is a node without a mesh and passes through as such.
    if (n.mesh >= static_cast<int>(m.meshes.size())) return error = "node " + n.name + " names a missing mesh", false;
    node.mesh = n.mesh;
    for (int child : n.children) {
      // Refusing a child that already has a parent keeps the hierarchy a tree; it also catches a
      // child listed twice under one node.
      if (child < 0 || child >= count || child == i || out.nodes[static_cast<size_t>(child)].parent >= 0)
        return error = "node " + n.name + " has a bad child", false;
      out.nodes[static_cast<size_t>(child)].parent = i;
      node.children.push_back(child);
    }
  }
  // A child listed under its own descendant would make a loop that no root reaches.
  for (int i = 0; i < count; ++i) {
    // A path without a loop has at most count - 1 parents above a node. Two nodes that are each
    // other's parent reach 3 steps with a count of 2 and fail. InstantiateModelNode recurses
    // through the children and would never end on such a loop.
    int steps = 0;
    for (int p = out.nodes[static_cast<size_t>(i)].parent; p >= 0; p = out.nodes[static_cast<size_t>(p)].parent)
      if (++steps > count) return error = "the node hierarchy has a loop", false;
  }
  int scene = m.defaultScene >= 0 ? m.defaultScene : 0;
  if (scene < static_cast<int>(m.scenes.size())) {
    // A listed node that has a parent is left out, since it will be made along with that parent; a
    // listed index out of range is dropped without an error.
    for (int root : m.scenes[static_cast<size_t>(scene)].nodes)
      if (root >= 0 && root < count && out.nodes[static_cast<size_t>(root)].parent < 0) out.roots.push_back(root);
  } else {
    // With no usable scene, each node without a parent becomes a root.
    for (int i = 0; i < count; ++i)
      if (out.nodes[static_cast<size_t>(i)].parent < 0) out.roots.push_back(i);
  }
  return true;
}

// Gives the mesh to draw for a look. When no range uses a named material the source mesh itself is
// returned; otherwise the copy is shared by all callers with the same source and look, so an edit
// to the result shows in each of them.
std::shared_ptr<Mesh> Recoloured(const ModelMesh& source, const ModelLook& look) {
  bool touched = false;
  for (const ModelMaterialRange& r : source.ranges)
    for (const auto& [name, colour] : look.recolour)
      if (r.material == name) touched = true;
  if (!touched) return source.mesh;
  // Liveries repeat (seven bikes, a few paints), so copies are kept by mesh and look.
  static std::map<std::pair<const Mesh*, std::string>, std::shared_ptr<Mesh>> copies;
  // Names and the colours' own bits: formatting floats for the key cost more than the rest
  // of a prop's instantiation.
  std::string key;
  // The key holds each name, a zero byte and 12 bytes of colour. Alpha is left out because it is
  // never applied. Order counts: the same paints listed the other way round make a second copy.
  for (const auto& [name, c] : look.recolour) {
    key += name;
    key += '\0';
    const float rgb[3] = {c.r, c.g, c.b};
    key.append(reinterpret_cast<const char*>(rgb), sizeof rgb);
  }
  // A new key inserts a null pointer, which the reference lets the code below fill without a
  // second lookup.
  auto& kept = copies[{source.mesh.get(), key}];
  if (kept) return kept;
  auto copy = std::make_shared<Mesh>(*source.mesh);
  for (const ModelMaterialRange& r : source.ranges)
    for (const auto& [name, colour] : look.recolour)
      if (r.material == name)
        for (int v = r.firstVertex; v < r.firstVertex + r.vertexCount; ++v) {
          Color& c = copy->colors[static_cast<size_t>(v)];
          // Replaces the colour outright, including any per-vertex tint, but keeps the vertex's
          // alpha. If a look names a material twice, the later entry wins.
          c = {colour.r, colour.g, colour.b, c.a};
        }
  copy->MarkModified();
  kept = copy;
  return copy;
}

}  // namespace

// The pointer leads into `nodes`, so it lasts only while the model lives and that vector is not
// resized.
const ModelNode* ModelAsset::FindNode(std::string_view name) const {
  int i = NodeIndex(name);
  return i < 0 ? nullptr : &nodes[static_cast<size_t>(i)];
}

int ModelAsset::NodeIndex(std::string_view name) const {
  for (size_t i = 0; i < nodes.size(); ++i)
    if (nodes[i].name == name) return static_cast<int>(i);
  return -1;
}

// Missing "Wheel" and "Seat" in a.glb gives: a.glb: no node named "Wheel", "Seat".
std::string ModelAsset::MissingNodes(const std::vector<std::string>& names) const {
  std::string missing;
  for (const std::string& n : names)
    if (!FindNode(n)) missing += (missing.empty() ? "" : ", ") + ("\"" + n + "\"");
  return missing.empty() ? "" : path + ": no node named " + missing;
}

// Counts each mesh once, even when several nodes show it.
int ModelAsset::vertexCount() const {
  int total = 0;
  for (const ModelMesh& m : meshes) total += m.mesh->vertexCount();
  return total;
}

ModelLoadResult LoadModelBytes(const std::string& path, const std::vector<unsigned char>& bytes) {
  ModelLoadResult result;
  // A GLB header is 12 bytes and starts with these four letters; the size test comes first so that
  // the comparison stays inside the buffer.
  if (bytes.size() < 12 || std::memcmp(bytes.data(), "glTF", 4) != 0) {
    result.error = path + ": not a glTF binary file (no glTF header)";
    return result;
  }
  tinygltf::Model source;
  std::string why;
  if (!gltf::ReadGlb(bytes, source, why)) {
    result.error = path + ": " + why;
    return result;
  }
  auto model = std::make_shared<ModelAsset>();
  model->path = path;
  if (!Convert(source, *model, why)) {
    result.error = path + ": " + why;
    return result;
  }
  // Set only after a full conversion, so a caller never sees a half-filled model.
  result.model = std::move(model);
  return result;
}

ModelLoadResult LoadModelFile(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return {nullptr, path + ": cannot open"};
  f.seekg(0, std::ios::end);
  std::streamoff size = f.tellg();
  if (size < 0) return {nullptr, path + ": cannot read"};
  // Tested before the buffer is allocated, so an oversized file costs no memory. An empty file
  // passes, skips the read and is refused by LoadModelBytes for its missing header.
  if (size > kMaxModelBytes) return {nullptr, path + ": file too large"};
  f.seekg(0);
  std::vector<unsigned char> bytes(static_cast<size_t>(size));
  if (size > 0 && !f.read(reinterpret_cast<char*>(bytes.data()), size)) return {nullptr, path + ": cannot read"};
  return LoadModelBytes(path, bytes);
}

std::string ModelDirectory() {
  // Read on each call, so a change to the variable takes effect for later lookups; SharedModel
  // keys by the full path and keeps the two directories' models apart.
  if (const char* env = std::getenv("BIKERACE_ASSETS"); env && *env) return std::string(env) + "/models";
  return std::string(BIKERACE_ASSET_DIR) + "/models";
}

std::shared_ptr<const ModelAsset> SharedModel(const std::string& fileName, std::string* error) {
  static std::mutex lock;
  static std::map<std::string, ModelLoadResult> loaded;
  // Held during the load as well, so two threads asking for one file cannot both read it; a
  // request for another model waits meanwhile.
  std::lock_guard<std::mutex> hold(lock);
  std::string path = ModelDirectory() + "/" + fileName;
  auto it = loaded.find(path);
  if (it == loaded.end()) {
    // Failures are stored too, which is what prevents a second attempt and a second log line.
    it = loaded.emplace(path, LoadModelFile(path)).first;
    if (!it->second.model) Debug::LogError("model " + it->second.error);
  }
  if (error) *error = it->second.error;
  return it->second.model;
}

// Made on the first call and handed to each model mesh, so changing a property on it changes them
// all.
std::shared_ptr<Material> ModelMaterial() {
  static std::shared_ptr<Material> shared = [] {
    auto m = Material::Create("Standard", Color::white());
    m->name = "Model";
    m->SetFloat("_ModelSurface", 1);
    return m;
  }();
  return shared;
}

// `index` must be a valid node index; it is not checked here. Children are attached to the new
// object's transform, so their local placements build on this one.
GameObject& InstantiateModelNode(const ModelAsset& model, int index, Transform* parent, const ModelLook& look) {
  const ModelNode& node = model.nodes[static_cast<size_t>(index)];
  GameObject& o = GameObject::Create(node.name, parent);
  o.transform().SetLocalPosition(node.position);
  o.transform().SetLocalRotation(node.rotation);
  o.transform().SetLocalScale(node.scale);
  if (node.mesh >= 0) {
    std::shared_ptr<Mesh> mesh = Recoloured(model.meshes[static_cast<size_t>(node.mesh)], look);
    for (const ModelDetail& detail : look.lowerDetails) {
      const ModelNode* coarse = detail.model ? detail.model->FindNode(node.name) : nullptr;
      if (coarse && coarse->mesh >= 0)
        mesh->SetLowerDetail(Recoloured(detail.model->meshes[static_cast<size_t>(coarse->mesh)], look),
                             detail.fromDistance);
    }
    AddMeshRenderer(o, std::move(mesh), ModelMaterial());
  }
  for (int child : node.children) InstantiateModelNode(model, child, &o.transform(), look);
  return o;
}

GameObject& InstantiateModel(const ModelAsset& model, Transform* parent, const ModelLook& look) {
  GameObject* first = nullptr;
  for (int root : model.roots) {
    GameObject& o = InstantiateModelNode(model, root, parent, look);
    if (!first) first = &o;
  }
  // A model without roots still yields an object, an empty one named "Model", because the function
  // must return a reference.
  return first ? *first : GameObject::Create("Model", parent);
}

}  // namespace engine
