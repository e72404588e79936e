#pragma once
// Which colliders the per-step sync must look at. A track is hundreds of colliders that
// never move; one look at each a step is most of the sync's cost. Colliders without a body
// are grouped under their parent (unless a body sits below it), which is made to report
// changes in its tree: while nothing in that tree or above it changed, none of the group is
// looked at. Colliders on bodies, and those with a body below them, are looked at every step.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::physics_internal {

struct ColliderEntry;
struct BodyEntry;

class StillColliders {
 public:
  // Groups the colliders anew (their indices are their places in `colliders`). `grouped(i)`
  // says whether collider i may wait for its group: it needs nothing unless it moves. Every
  // group is looked at in full on the first Due after this.
  template <typename Groupable>
  void Regroup(const std::vector<std::unique_ptr<ColliderEntry>>& colliders,
               const std::vector<std::unique_ptr<BodyEntry>>& bodies, Groupable grouped);
  // The colliders to look at now, ascending: every one when `all`, else the loose ones and
  // the members of each group with a change in or above its top since the last call.
  const std::vector<uint32_t>& Due(bool all);

  size_t groupCount() const { return groups_.size(); }
  size_t looseCount() const { return loose_.size(); }

 private:
  struct Group {
    Transform* top;
    uint64_t tree = 0;   // the top's subtree stamp at the last look
    uint64_t place = 0;  // the top's world stamp at the last look
    bool looked = false;
    std::vector<uint32_t> members;  // ascending
  };
  void BeginRegroup(const std::vector<std::unique_ptr<BodyEntry>>& bodies);
  void Place(uint32_t index, const ColliderEntry& e);  // into a group, or loose
  void EndRegroup();
  bool Changed(Group& g);

  std::vector<Group> groups_;
  std::vector<uint32_t> loose_;
  std::vector<const Transform*> bodyAncestors_;  // sorted: bodies and everything above them
  std::unordered_map<const Transform*, size_t> groupOf_;  // scratch for a regroup
  std::vector<uint32_t> due_;
  uint32_t count_ = 0;
};

template <typename Groupable>
void StillColliders::Regroup(const std::vector<std::unique_ptr<ColliderEntry>>& colliders,
                             const std::vector<std::unique_ptr<BodyEntry>>& bodies, Groupable grouped) {
  BeginRegroup(bodies);
  count_ = static_cast<uint32_t>(colliders.size());
  for (uint32_t i = 0; i < count_; ++i) {
    if (grouped(i)) Place(i, *colliders[i]);
    else loose_.push_back(i);
  }
  EndRegroup();
}

}  // namespace engine::physics_internal
