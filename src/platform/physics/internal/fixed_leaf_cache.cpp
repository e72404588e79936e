/*
 * Answers box queries on a tree from a few enlarged boxes, each holding the leaves one earlier
 * walk found. A query tries the box that answered last, then the others, and walks the tree only
 * when none holds it. The returned list belongs to the cache, and a later call may refill or move
 * it.
 */
#include "platform/physics/internal/fixed_leaf_cache.h"

namespace engine::physics_internal {

void AppendLeavesInWalkOrder(const btDbvtNode* root, const btDbvtVolume& volume, std::vector<const btDbvtNode*>& stack,
                             std::vector<const btDbvtNode*>& out) {
  if (!root) return;
  stack.assign(1, root);
  while (!stack.empty()) {
    const btDbvtNode* node = stack.back();
    stack.pop_back();
    // A miss drops the whole subtree, since a node's box encloses its children's.
    if (!Intersect(node->volume, volume)) continue;
    if (node->isinternal()) {
      stack.push_back(node->childs[0]);
      stack.push_back(node->childs[1]);
    } else {
      out.push_back(node);
    }
  }
}

namespace {

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return outerLo.x() <= lo.x() && outerLo.y() <= lo.y() && outerLo.z() <= lo.z() && outerHi.x() >= hi.x() &&
         outerHi.y() >= hi.y() && outerHi.z() >= hi.z();
}

}  // namespace

const std::vector<const btDbvtNode*>* FixedLeafCache::LeavesNear(const btDbvt& tree, uint64_t version, const btVector3& lo,
                                                                 const btVector3& hi) {
  const btVector3 extent = hi - lo;
  // Written as a negated test so that a NaN extent also returns null.
  if (!(extent.x() <= kLongest && extent.y() <= kLongest && extent.z() <= kLongest)) return nullptr;
  // Kept leaves point into the tree, so a new version drops them before they are read. Only the
  // version is compared, so one cache must stay with one tree.
  if (!valid_ || version != version_) {
    boxes_.clear();
    version_ = version;
    valid_ = true;
  }
  ++clock_;
  const btVector3 inside(kInside, kInside, kInside);
  // A new box reaches 3 past its query, so a same-sized query can shift about 2.99 along an axis
  // before another walk.
  const btVector3 needLo = lo - inside, needHi = hi + inside;
  // The box that answered last is the likeliest to answer again.
  if (last_ < boxes_.size() && Inside(needLo, needHi, boxes_[last_].lo, boxes_[last_].hi)) {
    boxes_[last_].used = clock_;
    return &boxes_[last_].leaves;
  }
  Box* oldest = nullptr;
  for (Box& b : boxes_) {
    if (Inside(needLo, needHi, b.lo, b.hi)) {
      b.used = clock_;
      last_ = static_cast<size_t>(&b - boxes_.data());
      return &b.leaves;
    }
    if (!oldest || b.used < oldest->used) oldest = &b;
  }
  // With all 8 boxes in use the loop has set `oldest`, so it is not null here.
  Box& box = boxes_.size() < kBoxes ? boxes_.emplace_back() : *oldest;
  // Kept as an index because adding a box can move the others.
  last_ = static_cast<size_t>(&box - boxes_.data());
  box.used = clock_;
  const btVector3 reach(kReach, kReach, kReach);
  box.lo = lo - reach;
  box.hi = hi + reach;
  box.leaves.clear();
  AppendLeavesInWalkOrder(tree.m_root, btDbvtVolume::FromMM(box.lo, box.hi), stack_, box.leaves);
  return &box.leaves;
}

}  // namespace engine::physics_internal
