#pragma once
// Fades its object out a few seconds after it is shown (a caption that has said its piece),
// through a canvas group's alpha, and brings it back at full strength the next time it is
// shown. The object stays active, so whatever shows and hides it keeps its own state.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {

class FadeOut : public Component {
  ENGINE_COMPONENT(FadeOut)
 public:
  float holdSeconds = 3;  // game time at full strength
  float fadeSeconds = 0.6f;
  void OnEnable() override;
  void Update() override;
  float shownFor() const { return shownFor_; }

 private:
  float shownFor_ = 0;
};

}  // namespace engine
