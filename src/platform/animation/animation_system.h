#pragma once
// Runs the animation pass of the current World: every active, enabled Animator, in the order
// they were enabled, advances and then runs its IK pass (the World's OnAnimation hook).
#include <vector>

#include "platform/core/service.h"

namespace engine {

class Animator;

class AnimationSystem : public Service {
 public:
  static AnimationSystem& Instance();
  const std::vector<Animator*>& animators() const { return animators_; }
  void Add(Animator* a);
  void Remove(Animator* a);
  void OnAnimation() override;

 private:
  std::vector<Animator*> animators_;
  std::vector<Animator*> snapshot_;  // scratch for OnAnimation, kept between frames
};

}  // namespace engine
