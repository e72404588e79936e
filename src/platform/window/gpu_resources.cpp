/*
 * Keeps GL buffers and textures in step with the engine's meshes and textures. A Get finds the
 * entry by the object's address, makes sure it still belongs to that same object, and uploads when
 * the stored version differs. DrawTriangleRuns then draws parts of an uploaded mesh by index
 * range. Entries hold no ownership of their source, so Collect has to be called now and then to
 * free what dead objects left on the GPU. Everything here, the destructors included, needs the GL
 * context current.
 */
#include "platform/window/gpu_resources.h"

#include <algorithm>

#include "platform/core/log.h"

namespace engine {

namespace {
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Normals a mesh did not bring: smooth ones from its triangles.
std::vector<Vector3> NormalsOf(const Mesh& mesh) {
  if (mesh.normals.size() == mesh.vertices.size()) return mesh.normals;
  std::vector<Vector3> n(mesh.vertices.size());
  // Validation has to come first, since the indices are used here without a range check. One or
  // two indices left over at the end are ignored.
  for (size_t t = 0; t + 2 < mesh.triangles.size(); t += 3) {
    auto a = static_cast<size_t>(mesh.triangles[t]), b = static_cast<size_t>(mesh.triangles[t + 1]),
         c = static_cast<size_t>(mesh.triangles[t + 2]);
    // The cross product is left at its full length, twice the triangle's area, so large triangles
    // weigh more in the shared normal. Legs of 2 and 3 at a right angle give a length of 6.
    Vector3 face = Vector3::Cross(mesh.vertices[b] - mesh.vertices[a], mesh.vertices[c] - mesh.vertices[a]);
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (auto& v : n) v = v.normalized();
  return n;
}
}  // namespace

GpuMeshCache::~GpuMeshCache() {
  for (auto& [key, e] : entries_) Release(e.gpu);
}

// Clearing the struct also zeroes the names, so a second call deletes nothing and a later upload
// makes new ones.
void GpuMeshCache::Release(GpuMesh& gpu) {
  if (gpu.vao) glDeleteVertexArrays(1, &gpu.vao);
  if (gpu.vbo) glDeleteBuffers(1, &gpu.vbo);
  if (gpu.ebo) glDeleteBuffers(1, &gpu.ebo);
  gpu = GpuMesh{};
}

// The pointer stays good while its entry lives, which Collect ends once the mesh is freed.
const GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh || mesh->vertices.empty() || mesh->triangles.empty()) return nullptr;
  auto it = entries_.find(mesh.get());
  // A freed mesh locks to null, which differs from the live one passed in, so a new mesh at an old
  // address gets a fresh entry.
  if (it != entries_.end() && it->second.source.lock() != mesh) {
    Release(it->second.gpu);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(mesh.get(), Entry{mesh, GpuMesh{}}).first;
  GpuMesh& gpu = it->second.gpu;
  if (gpu.version != mesh->version()) Upload(*mesh, gpu);
  return gpu.drawable ? &gpu : nullptr;
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
  // Stored before validation, so a malformed mesh is reported once per version and not on every
  // draw.
  gpu.version = mesh.version();
  std::string problem = mesh.Validate();
  if (!problem.empty()) {
    Debug::LogError("Drawing: mesh '" + mesh.name + "' is not drawn: " + problem);
    gpu.drawable = false;
    return;
  }
  std::vector<Vector3> normals = NormalsOf(mesh);
  // An attribute counts as present only when it has one value per vertex; otherwise every vertex
  // gets uv (0, 0) or white.
  bool hasUv = mesh.uv.size() == mesh.vertices.size();
  bool hasColor = mesh.colors.size() == mesh.vertices.size();
  std::vector<float> data;
  data.reserve(mesh.vertices.size() * kFloatsPerVertex);
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    const Vector3& p = mesh.vertices[i];
    const Vector3& n = normals[i];
    Vector2 uv = hasUv ? mesh.uv[i] : Vector2{0, 0};
    Color c = hasColor ? mesh.colors[i] : Color::white();
    data.insert(data.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.r, c.g, c.b, c.a});
  }
  if (!gpu.vao) {
    glGenVertexArrays(1, &gpu.vao);
    glGenBuffers(1, &gpu.vbo);
    glGenBuffers(1, &gpu.ebo);
  }
  glBindVertexArray(gpu.vao);
  glBindBuffer(GL_ARRAY_BUFFER, gpu.vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  // The vertex array records this binding, so it must be bound already and the index buffer must
  // not be unbound before it.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.ebo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.triangles.size() * sizeof(int32_t)),
               mesh.triangles.data(), GL_STATIC_DRAW);
  const GLsizei stride = kFloatsPerVertex * sizeof(float);
  const GLint sizes[] = {3, 3, 2, 4};
  size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    glEnableVertexAttribArray(a);
    // Offsets count floats and are passed as bytes: position at 0, normal at 12, uv at 24, colour
    // at 32, with a stride of 48. The attribute numbers 0 to 3 have to match the shader's inputs.
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset * sizeof(float)));
    offset += static_cast<size_t>(sizes[a]);
  }
  // Unbinding keeps later index buffer binds from altering this mesh's vertex array.
  glBindVertexArray(0);
  gpu.indexCount = static_cast<GLsizei>(mesh.triangles.size());
  gpu.drawable = true;
}

// Until this runs, a freed mesh's buffers stay allocated, unless a new mesh reuses its address.
void GpuMeshCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      Release(it->second.gpu);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

GpuTextureCache::~GpuTextureCache() {
  for (auto& [key, e] : entries_)
    if (e.gpu.id) glDeleteTextures(1, &e.gpu.id);
  if (white_) glDeleteTextures(1, &white_);
}

// Made on first use and then shared by every null or empty texture, so callers must not delete it.
GLuint GpuTextureCache::white() {
  if (!white_) {
    const uint8_t px[4] = {255, 255, 255, 255};
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, px);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  return white_;
}

// Binds the texture only when it uploads, not when the copy is current, so the caller has to bind
// the returned name itself. An upload replaces what was bound on the active unit.
GLuint GpuTextureCache::Get(const std::shared_ptr<Texture2D>& texture) {
  if (!texture || texture->empty()) return white();
  auto it = entries_.find(texture.get());
  if (it != entries_.end() && it->second.source.lock() != texture) {
    if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
    entries_.erase(it);
    it = entries_.end();
  }
  if (it == entries_.end()) it = entries_.emplace(texture.get(), Entry{texture, GpuTexture{}}).first;
  GpuTexture& gpu = it->second.gpu;
  if (gpu.version == texture->version() && gpu.id) return gpu.id;
  if (!gpu.id) glGenTextures(1, &gpu.id);
  glBindTexture(GL_TEXTURE_2D, gpu.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Row 0 of a Texture2D is its bottom row, which is where GL puts t = 0 too.
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width(), texture->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               texture->pixels().data());
  // Filter and wrap are applied only on this path, so they reach GL together with a new version.
  bool point = texture->filterMode == FilterMode::Point;
  // Has to follow the upload, as the smaller levels are computed from level 0, and the mipmap
  // filters below need them.
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                  point ? GL_NEAREST
                        : texture->filterMode == FilterMode::Trilinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  GLint wrap = texture->wrapMode == TextureWrapMode::Clamp    ? GL_CLAMP_TO_EDGE
               : texture->wrapMode == TextureWrapMode::Mirror ? GL_MIRRORED_REPEAT
                                                              : GL_REPEAT;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  gpu.version = texture->version();
  gpu.width = texture->width();
  gpu.height = texture->height();
  return gpu.id;
}

void GpuTextureCache::Collect() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.source.expired()) {
      if (it->second.gpu.id) glDeleteTextures(1, &it->second.gpu.id);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

// Leaves the vertex array bound. Runs that are empty or start outside the index list are skipped,
// and with none left nothing is drawn and the result is 0.
int DrawTriangleRuns(const GpuMesh& gpu, const std::vector<std::pair<int, int>>& runs) {
  glBindVertexArray(gpu.vao);
  // One call for all the runs: a software GL validates its state once per call.
  std::vector<GLsizei> counts;
  std::vector<const void*> offsets;
  counts.reserve(runs.size());
  offsets.reserve(runs.size());
  int triangles = 0;
  for (const auto& [first, indices] : runs) {
    // Cuts a run off at the end of the index list: with 36 indices, a run of 12 from 30 keeps 6,
    // which is 2 triangles.
    int count = std::min(indices, gpu.indexCount - first);
    if (first < 0 || count <= 0) continue;
    counts.push_back(count);
    // With an index buffer bound, GL reads this pointer as a byte offset into it: index 30 is at
    // byte 120.
    offsets.push_back(reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(GLuint)));
    triangles += count / 3;
  }
  if (counts.size() == 1) glDrawElements(GL_TRIANGLES, counts[0], GL_UNSIGNED_INT, offsets[0]);
  else if (!counts.empty())
    glMultiDrawElements(GL_TRIANGLES, counts.data(), GL_UNSIGNED_INT, offsets.data(), static_cast<GLsizei>(counts.size()));
  return triangles;
}

}  // namespace engine
