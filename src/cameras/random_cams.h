#pragma once
// Shows one of its first three children, picked at random when it starts (and again on each
// call of Pick); the other two are hidden.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class RandomCams : public engine::Component {
  ENGINE_COMPONENT(RandomCams)
 public:
  int r = 0;  // the pick: 0, 1 or 2

  void Start() override;
  void Pick();
};

}  // namespace game
