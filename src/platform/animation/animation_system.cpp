#include "platform/animation/animation_system.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/time.h"
#include "platform/core/world.h"

namespace engine {

AnimationSystem& AnimationSystem::Instance() { return World::current().GetService<AnimationSystem>(); }

void AnimationSystem::Add(Animator* a) {
  if (std::find(animators_.begin(), animators_.end(), a) == animators_.end()) animators_.push_back(a);
}

void AnimationSystem::Remove(Animator* a) { animators_.erase(std::remove(animators_.begin(), animators_.end(), a), animators_.end()); }

void AnimationSystem::OnAnimation() {
  // An animator's own hooks may add or remove animators: walk a copy (a pass started from
  // inside this one would make its own).
  std::vector<Animator*> snapshot = std::move(snapshot_);
  snapshot.assign(animators_.begin(), animators_.end());
  auto live = [&](Animator* a) {
    return std::find(animators_.begin(), animators_.end(), a) != animators_.end() && !a->destroyed() && a->isActiveAndEnabled();
  };
  for (Animator* a : snapshot) {
    if (!live(a)) continue;
    a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::unscaledDeltaTime : Time::deltaTime);
    if (live(a)) a->RunIKPass();
  }
  snapshot_ = std::move(snapshot);
}

}  // namespace engine
