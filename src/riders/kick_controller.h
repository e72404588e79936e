#pragma once
// Shows the kick buttons that go with the bike: "currentBike" 1, 2 or 3 enables the pair of
// `controls` at 0-1, 2-3 or 4-5. It only ever switches controls on.
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace engine {
class GameObject;
}

namespace game {

class KickController : public engine::Component {
  ENGINE_COMPONENT(KickController)
 public:
  std::vector<engine::GameObject*> controls;  // pairs, one per bike 1..3

  void OnEnable() override;
};

}  // namespace game
