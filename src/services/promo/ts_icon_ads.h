#pragma once
// One icon placement of the more-games panel: shows entry `indexOfAd` of the feed once its
// icon is ready, polling every ServerIconAD::waitTime seconds, and opens the promoted app's
// store page when tapped. It never hides again once shown.
#include <cstdint>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"

namespace game {

class TSIconAds : public engine::Component {
  ENGINE_COMPONENT(TSIconAds)

 public:
  int32_t indexOfAd = 0;
  bool showingAd = false;

  void ShowAdIcon();
  void onclick();

  void Start() override;

 private:
  engine::Sequence Waiting();
};

}  // namespace game
