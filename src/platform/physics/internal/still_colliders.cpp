#include "platform/physics/internal/still_colliders.h"

#include <algorithm>

#include "platform/core/transform.h"
#include "platform/physics/internal/entries.h"
#include "platform/physics/rigidbody.h"

namespace engine::physics_internal {

void StillColliders::BeginRegroup(const std::vector<std::unique_ptr<BodyEntry>>& bodies) {
  groups_.clear();
  loose_.clear();
  groupOf_.clear();
  bodyAncestors_.clear();
  for (const auto& b : bodies)
    for (const Transform* t = &b->rb->transform(); t; t = t->parent()) bodyAncestors_.push_back(t);
  std::sort(bodyAncestors_.begin(), bodyAncestors_.end());
  bodyAncestors_.erase(std::unique(bodyAncestors_.begin(), bodyAncestors_.end()), bodyAncestors_.end());
}

void StillColliders::Place(uint32_t index, const ColliderEntry& e) {
  // Everything above a body is in the list, so a transform that is not holds no body
  // anywhere below it. Siblings share a group under their parent: a track's pieces sit side
  // by side under a few parents, while what animates (a banner, a rotor) sits under others.
  auto holdsBody = [this](const Transform* t) {
    return std::binary_search(bodyAncestors_.begin(), bodyAncestors_.end(), t);
  };
  const Transform* own = e.transform;
  const Transform* top = own->parent() && !holdsBody(own->parent()) ? own->parent() : own;
  if (holdsBody(top)) {  // a body below the collider's own object: it moves with whatever moves that
    loose_.push_back(index);
    return;
  }
  auto [it, added] = groupOf_.try_emplace(top, groups_.size());
  if (added) {
    auto* watched = const_cast<Transform*>(top);
    if (!watched->reportsChanges()) watched->ReportChangesUp();
    groups_.push_back(Group{watched, 0, 0, false, {}});
  }
  groups_[it->second].members.push_back(index);
}

void StillColliders::EndRegroup() { groupOf_.clear(); }

bool StillColliders::Changed(Group& g) {
  const uint64_t tree = g.top->subtreeChangeStamp();
  const uint64_t place = g.top->worldChangeStamp();
  const bool changed = !g.looked || tree != g.tree || place != g.place;
  g.tree = tree;
  g.place = place;
  g.looked = true;
  return changed;
}

const std::vector<uint32_t>& StillColliders::Due(bool all) {
  due_.clear();
  if (all) {
    for (Group& g : groups_) Changed(g);
    for (uint32_t i = 0; i < count_; ++i) due_.push_back(i);
    return due_;
  }
  due_.insert(due_.end(), loose_.begin(), loose_.end());
  bool merged = false;
  for (Group& g : groups_) {
    if (!Changed(g)) continue;
    due_.insert(due_.end(), g.members.begin(), g.members.end());
    merged = true;
  }
  // In the colliders' own order, as a look at every one would go: a moved still collider's
  // bounds go into the broadphase as it is looked at, and that order is the pairs' order.
  if (merged) std::sort(due_.begin(), due_.end());
  return due_;
}

}  // namespace engine::physics_internal
