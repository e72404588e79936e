#pragma once
// The leaves of a mesh's tree near where shapes have been asked about lately. A trigger
// riding over a road asks for the triangles in its bounds every step, and each time the
// tree's walk from the root costs far more than the few triangles it finds. A query whose
// box lies inside a box seen before is answered from that box's list of leaves instead:
// those are every leaf whose box meets the larger one, so filtering them with the query's
// own test, in the tree's order, finds exactly what the walk finds, in the same order.
#include <BulletCollision/CollisionShapes/btOptimizedBvh.h>
#include <btBulletCollisionCommon.h>

#include <cstdint>
#include <vector>

namespace engine::physics_internal {

// The triangle at a leaf of a mesh's tree, as Bullet's walks hand it on: the indexed
// vertices times the mesh's scaling.
void LeafTriangle(const btStridingMeshInterface& mesh, const btQuantizedBvhNode& leaf, btVector3 out[3]);

// The same triangles for many leaves of one mesh, its arrays looked up once rather than per
// leaf (a query over a road reads several).
class LeafTriangleReader {
 public:
  explicit LeafTriangleReader(const btStridingMeshInterface& mesh) : mesh_(mesh), scaling_(mesh.getScaling()) {}
  ~LeafTriangleReader() {
    if (part_ >= 0) mesh_.unLockReadOnlyVertexBase(part_);
  }
  LeafTriangleReader(const LeafTriangleReader&) = delete;
  LeafTriangleReader& operator=(const LeafTriangleReader&) = delete;
  void Read(const btQuantizedBvhNode& leaf, btVector3 out[3]);

 private:
  const btStridingMeshInterface& mesh_;
  btVector3 scaling_;
  int part_ = -1;  // the part whose arrays are locked
  const unsigned char* vertexBase_ = nullptr;
  const unsigned char* indexBase_ = nullptr;
  int stride_ = 0, indexStride_ = 0;
  PHY_ScalarType vertexType_ = PHY_FLOAT, indexType_ = PHY_INTEGER;
};

class MeshLeafCache {
 public:
  // Calls f(leaf) for every leaf of the quantized tree whose box meets the box lo..hi, in
  // the tree's order, until f returns true; whether one did. False, with nothing called, for
  // a tree that is not quantized (`walked` false then: the caller asks Bullet itself).
  // `asker`, when given, names who asks (a trigger's shape): the box that answered it last
  // time is tried before the others.
  template <typename F>
  bool ForEachLeafIn(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, bool& walked, F f,
                     const void* asker = nullptr);
  // The same leaves in no promised order, for a yes-or-no question: the leaf that said yes
  // last time near here is asked first (a trigger resting on a road meets the same triangle
  // step after step, often far down the list).
  template <typename F>
  bool AnyLeafIn(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, bool& walked, F f,
                 const void* asker = nullptr);

  // Boxes kept per mesh; the one unused longest makes room. Few: a query that its last box
  // does not hold looks through them all, and making a new box costs little more.
  static constexpr size_t kBoxes = 8;
  // How far a kept box reaches past the query that made it, metres, unless told otherwise.
  static constexpr btScalar kReach = 1.0f;
  explicit MeshLeafCache(btScalar reach = kReach) : reach_(reach) {}

 private:
  // Nodes in the tree (the root's escape index spans it), or 0 for one not built as expected.
  static int TreeSize(const btOptimizedBvh& bvh);
  struct Box {
    unsigned short lo[3], hi[3];
    std::vector<int> leaves;
    size_t lastYes = 0;  // where in `leaves` AnyLeafIn last found its yes
    uint64_t used = 0;
  };
  Box* BoxFor(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, const unsigned short* qlo,
              const unsigned short* qhi, const void* asker);
  // The query lo..hi quantized into qlo/qhi and the kept box that answers it; null, with
  // `walked` false, for a tree these lists cannot stand in for.
  Box* Query(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, bool& walked, unsigned short* qlo,
             unsigned short* qhi, const void* asker) {
    walked = false;
    if (!const_cast<btOptimizedBvh&>(bvh).isQuantized() || TreeSize(bvh) <= 0) return nullptr;
    walked = true;
    bvh.quantizeWithClamp(qlo, lo, 0);
    bvh.quantizeWithClamp(qhi, hi, 1);
    return BoxFor(bvh, lo, hi, qlo, qhi, asker);
  }
  // The box each asker was last answered from, by a hash of the asker; only ever a first
  // guess, checked like any other box (the box may have been given to another query since).
  struct Hint {
    const void* asker = nullptr;
    size_t box = 0;
  };
  static constexpr size_t kHints = 64;
  Hint& HintFor(const void* asker) {
    return hints_[(reinterpret_cast<uintptr_t>(asker) >> 4) * 0x9E3779B97F4A7C15ull >> 58];
  }
  Hint hints_[kHints];
  btScalar reach_;
  const btOptimizedBvh* bvh_ = nullptr;  // the tree the boxes were made for
  std::vector<Box> boxes_;
  uint64_t clock_ = 0;
};

template <typename F>
bool MeshLeafCache::ForEachLeafIn(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, bool& walked, F f,
                                  const void* asker) {
  unsigned short qlo[3], qhi[3];
  const Box* box = Query(bvh, lo, hi, walked, qlo, qhi, asker);
  if (!box) return false;
  const auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
  for (int i : box->leaves) {
    const btQuantizedBvhNode& leaf = nodes[i];
    if (testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax) && f(leaf))
      return true;
  }
  return false;
}

template <typename F>
bool MeshLeafCache::AnyLeafIn(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi, bool& walked, F f,
                              const void* asker) {
  unsigned short qlo[3], qhi[3];
  Box* box = Query(bvh, lo, hi, walked, qlo, qhi, asker);
  if (!box) return false;
  const auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
  const size_t n = box->leaves.size();
  const int* leaves = box->leaves.data();
  // From the last yes to the end, then from the start to just before it.
  const size_t start = box->lastYes < n ? box->lastYes : 0;
  for (size_t from = start, to = n;; from = 0, to = start) {
    for (size_t at = from; at < to; ++at) {
      const btQuantizedBvhNode& leaf = nodes[leaves[at]];
      if (testQuantizedAabbAgainstQuantizedAabb(qlo, qhi, leaf.m_quantizedAabbMin, leaf.m_quantizedAabbMax) && f(leaf)) {
        box->lastYes = at;
        return true;
      }
    }
    if (from == 0) return false;
  }
}

}  // namespace engine::physics_internal
