#pragma once
// The leaves of the ray tree's fixed set (a track's still objects) near where short rays have
// been cast lately. The wheels cast a few short rays each step, and Bullet's walk from the
// root of a tree of hundreds of still objects, many of them long road and ground pieces whose
// boxes overlap, costs far more than the two or three objects it finds. A short ray inside
// a box seen before takes that box's list instead: every leaf whose box meets the larger
// one, in the order Bullet's walk visits them, so filtering them with the walk's own test of
// the ray finds exactly the leaves the walk finds, in the same order. Each body keeps one for
// the static triggers near it, asked with its bounds the same way.
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <cstdint>
#include <vector>

namespace engine::physics_internal {

// Appends to `out` the leaves under `root` whose boxes meet `volume`, in the order Bullet's ray
// walk visits them: nodes come off a stack with the second child pushed last, and so visited
// first. `stack` is the caller's scratch.
void AppendLeavesInWalkOrder(const btDbvtNode* root, const btDbvtVolume& volume, std::vector<const btDbvtNode*>& stack,
                             std::vector<const btDbvtNode*>& out);

class FixedLeafCache {
 public:
  // The leaves of `tree` whose boxes meet the box lo..hi, as a superset in the walk's order,
  // or null for a ray too long to keep (the caller walks the tree itself). `version` changes
  // whenever the tree does; a new one forgets every box.
  const std::vector<const btDbvtNode*>* LeavesNear(const btDbvt& tree, uint64_t version, const btVector3& lo,
                                                   const btVector3& hi);

  // The one unused longest makes room. Few: a query the last box does not hold looks through
  // them all.
  static constexpr size_t kBoxes = 8;
  static constexpr btScalar kReach = 3.0f;  // how far a kept box reaches past the ray that made it, metres
  static constexpr btScalar kLongest = 8.0f;  // rays longer than this along any axis are not kept
  // A ray must lie this far inside a kept box: the ray test and a box test round differently.
  static constexpr btScalar kInside = 0.01f;

 private:
  struct Box {
    btVector3 lo, hi;
    std::vector<const btDbvtNode*> leaves;
    uint64_t used = 0;
  };
  std::vector<Box> boxes_;
  uint64_t version_ = 0;
  bool valid_ = false;
  uint64_t clock_ = 0;
  size_t last_ = 0;  // the box that answered last
  std::vector<const btDbvtNode*> stack_;  // scratch
};

}  // namespace engine::physics_internal
