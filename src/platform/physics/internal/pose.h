#pragma once
// Placement read straight from the transform chain in one walk, so the per-step checks for
// moved objects cost one pass over each hierarchy.
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/transform.h"

namespace engine::physics_internal {

struct Pose {
  Vector3 position;
  Quaternion rotation;
  Vector3 scale = Vector3::one();
  bool operator==(const Pose& o) const { return position == o.position && rotation == o.rotation && scale == o.scale; }
  bool operator!=(const Pose& o) const { return !(*this == o); }
};

// chain[0] is the transform itself, the last entry its root.
void CollectChain(const Transform& t, std::vector<const Transform*>& chain);
// Composes the local placements of chain[top] down to chain[bottom] (both included), as
// Transform composes them: the pose of chain[bottom] in the space of chain[top]'s parent.
Pose ComposeChain(const std::vector<const Transform*>& chain, size_t top, size_t bottom = 0);
Pose WorldPose(const std::vector<const Transform*>& chain);
// The same pose from the transform's own kept world placement (composed the same way).
Pose WorldPoseOf(const Transform& t);
// How many parents the transform has.
int DepthOf(const Transform& t);
// Whether `t` or any transform above it changed after `stamp` (see Transform::changeStamp).
// Inline: the step asks it of every collider.
inline bool ChainChangedSince(const Transform& t, uint64_t stamp) { return t.ChangedSince(stamp); }
// Whether `chain` is still the chain of `t` (see CollectChain), read in place.
bool SameChain(const Transform& t, const std::vector<const Transform*>& chain);
// Index of `ancestor` in the chain, or -1.
int IndexInChain(const std::vector<const Transform*>& chain, const Transform* ancestor);

}  // namespace engine::physics_internal
