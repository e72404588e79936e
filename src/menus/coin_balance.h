#pragma once
// Shows the player's coin balance ("Coins") on a label of its object, kept up to date while
// the label is on screen, so what an offer or a purchase changes shows at once.
#include <optional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class CoinBalance : public engine::Component {
  ENGINE_COMPONENT(CoinBalance)
 public:
  void OnEnable() override;
  void Update() override;

 private:
  void Show(int coins);
  std::optional<int> shown_;
};

}  // namespace game
