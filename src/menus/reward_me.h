#pragma once
// Records each daily prize the player claims: the running total "MY_REWARD_KEY", written to
// disk at once. It listens to the daily reward service while enabled. The coins themselves
// are paid by the service (see daily_reward_screen.h).
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class RewardMe : public engine::Component {
  ENGINE_COMPONENT(RewardMe)

 public:
  void OnEnable() override;
  void OnDisable() override;

  void OnClaimPrizeDailyRewards(int day);

 private:
  unsigned subscription_ = 0;
};

}  // namespace game
