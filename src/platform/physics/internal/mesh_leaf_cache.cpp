/*
 * Reads triangles out of a Bullet mesh, and keeps lists of the tree leaves near recent queries.
 * BoxFor tries the asker's last box, then every kept box, and walks the tree only when none holds
 * the query. The lists are node indices, good only for the tree they came from.
 */
#include "platform/physics/internal/mesh_leaf_cache.h"

namespace engine::physics_internal {

void LeafTriangle(const btStridingMeshInterface& mesh, const btQuantizedBvhNode& leaf, btVector3 out[3]) {
  LeafTriangleReader(mesh).Read(leaf, out);
}

void LeafTriangleReader::Read(const btQuantizedBvhNode& leaf, btVector3 out[3]) {
  const int part = leaf.getPartId();
  // part_ starts at -1, so the first read locks a part; later reads lock again only when the part
  // changes.
  if (part != part_) {
    if (part_ >= 0) mesh_.unLockReadOnlyVertexBase(part_);
    int vertexCount, faceCount;
    mesh_.getLockedReadOnlyVertexIndexBase(&vertexBase_, vertexCount, vertexType_, stride_, &indexBase_, indexStride_,
                                           faceCount, indexType_, part);
    part_ = part;
  }
  const unsigned char* face = indexBase_ + leaf.getTriangleIndex() * indexStride_;
  for (int j = 2; j >= 0; --j) {
    // Short indices are read unsigned, so 40000 does not turn negative.
    const int index = indexType_ == PHY_SHORT     ? reinterpret_cast<const unsigned short*>(face)[j]
                      : indexType_ == PHY_INTEGER ? static_cast<int>(reinterpret_cast<const unsigned int*>(face)[j])
                                                  : reinterpret_cast<const unsigned char*>(face)[j];
    if (vertexType_ == PHY_FLOAT) {
      const float* v = reinterpret_cast<const float*>(vertexBase_ + index * stride_);
      out[j] = btVector3(v[0] * scaling_.getX(), v[1] * scaling_.getY(), v[2] * scaling_.getZ());
    } else {
      const double* v = reinterpret_cast<const double*>(vertexBase_ + index * stride_);
      out[j] = btVector3(btScalar(v[0]) * scaling_.getX(), btScalar(v[1]) * scaling_.getY(), btScalar(v[2]) * scaling_.getZ());
    }
  }
}

int MeshLeafCache::TreeSize(const btOptimizedBvh& bvh) {
  const auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
  if (nodes.size() == 0) return 0;
  // A leaf's field holds its triangle and not an escape index, so a lone leaf is counted as one.
  // Four leaves under three inner nodes give 7.
  const int count = nodes[0].isLeafNode() ? 1 : nodes[0].getEscapeIndex();
  return count > 0 && count <= nodes.size() ? count : 0;
}

MeshLeafCache::Box* MeshLeafCache::BoxFor(const btOptimizedBvh& bvh, const btVector3& lo, const btVector3& hi,
                                          const unsigned short* qlo, const unsigned short* qhi, const void* asker) {
  if (bvh_ != &bvh) {
    boxes_.clear();
    bvh_ = &bvh;
  }
  ++clock_;
  auto holds = [qlo, qhi](const Box& b) {
    return b.lo[0] <= qlo[0] && b.lo[1] <= qlo[1] && b.lo[2] <= qlo[2] && b.hi[0] >= qhi[0] && b.hi[1] >= qhi[1] &&
           b.hi[2] >= qhi[2];
  };
  Hint* hint = asker ? &HintFor(asker) : nullptr;
  // Askers can share a hint slot, and the boxes may have been cleared since, so the asker, the
  // index and the box are all checked.
  if (hint && hint->asker == asker && hint->box < boxes_.size() && holds(boxes_[hint->box])) {
    boxes_[hint->box].used = clock_;
    return &boxes_[hint->box];
  }
  Box* oldest = nullptr;
  for (Box& b : boxes_) {
    if (holds(b)) {
      b.used = clock_;
      // Kept as an index because adding a box can move the others in memory.
      if (hint) *hint = {asker, static_cast<size_t>(&b - boxes_.data())};
      return &b;
    }
    if (!oldest || b.used < oldest->used) oldest = &b;
  }
  // `oldest` is null only when there are no boxes, and then a new one is added.
  Box& box = boxes_.size() < kBoxes ? boxes_.emplace_back() : *oldest;
  if (hint) *hint = {asker, static_cast<size_t>(&box - boxes_.data())};
  box.used = clock_;
  const btVector3 reach(reach_, reach_, reach_);
  bvh.quantizeWithClamp(box.lo, lo - reach, 0);
  bvh.quantizeWithClamp(box.hi, hi + reach, 1);
  // The query's own box lies inside (quantizing keeps order), but rounding is not trusted
  // with it: the kept box takes in the query's exactly.
  for (int k = 0; k < 3; ++k) {
    if (qlo[k] < box.lo[k]) box.lo[k] = qlo[k];
    if (qhi[k] > box.hi[k]) box.hi[k] = qhi[k];
  }
  // Bullet's stackless walk: a node whose box misses is skipped with all below it.
  box.leaves.clear();
  // The old position belonged to the list just cleared.
  box.lastYes = 0;
  const auto& nodes = const_cast<btOptimizedBvh&>(bvh).getQuantizedNodeArray();
  const int count = TreeSize(bvh);
  for (int i = 0; i < count;) {
    const btQuantizedBvhNode& node = nodes[i];
    const bool overlap = testQuantizedAabbAgainstQuantizedAabb(box.lo, box.hi, node.m_quantizedAabbMin, node.m_quantizedAabbMax);
    const bool leaf = node.isLeafNode();
    if (leaf && overlap) box.leaves.push_back(i);
    // An inner node at 1 with escape index 3 leads to 2 when its box meets the query's, or past
    // its subtree to 4 when it misses. A leaf steps by one either way.
    i += overlap || leaf ? 1 : node.getEscapeIndex();
  }
  return &box;
}

}  // namespace engine::physics_internal
