/*
 * Turns a transform's line of parents into a flat list and composes local placements along it, so
 * a pose can be taken in the space of any ancestor. CollectChain stores the transform first and
 * its root last; ComposeChain therefore walks the list from a high index to a low one, and
 * SameChain tells whether a kept list still matches the live hierarchy.
 */
#include "platform/physics/internal/pose.h"

#include "platform/core/transform.h"

namespace engine::physics_internal {

void CollectChain(const Transform& t, std::vector<const Transform*>& chain) {
  chain.clear();
  for (const Transform* p = &t; p; p = p->parent()) chain.push_back(p);
}

Pose ComposeChain(const std::vector<const Transform*>& chain, size_t top, size_t bottom) {
  Pose pose;
  if (chain.empty()) return pose;
  const Transform* t = chain[top];
  pose.position = t->localPosition();
  pose.rotation = t->localRotation();
  pose.scale = t->localScale();
  // The test runs before the decrement: top 2 and bottom 0 visit 1, then 0, and top equal to
  // bottom visits nothing.
  for (size_t i = top; i-- > bottom;) {
    const Transform* c = chain[i];
    // Position goes first, as it needs the parent's rotation and scale before the next two lines
    // fold the child's in.
    pose.position = pose.position + pose.rotation * Vector3::Scale(pose.scale, c->localPosition());
    pose.rotation = (pose.rotation * c->localRotation()).normalized();
    pose.scale = Vector3::Scale(pose.scale, c->localScale());
  }
  return pose;
}

Pose WorldPose(const std::vector<const Transform*>& chain) {
  return chain.empty() ? Pose{} : ComposeChain(chain, chain.size() - 1);
}

Pose WorldPoseOf(const Transform& t) { return Pose{t.position(), t.rotation(), t.lossyScale()}; }

bool SameChain(const Transform& t, const std::vector<const Transform*>& chain) {
  size_t i = 0;
  for (const Transform* p = &t; p; p = p->parent(), ++i)
    if (i == chain.size() || chain[i] != p) return false;
  // The loop catches a kept list that is too short; this catches one with entries left over.
  return i == chain.size();
}

int DepthOf(const Transform& t) {
  int depth = 0;
  for (const Transform* p = t.parent(); p; p = p->parent()) ++depth;
  return depth;
}

int IndexInChain(const std::vector<const Transform*>& chain, const Transform* ancestor) {
  for (size_t i = 0; i < chain.size(); ++i)
    if (chain[i] == ancestor) return static_cast<int>(i);
  return -1;
}

}  // namespace engine::physics_internal
