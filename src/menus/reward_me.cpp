/*
 * Adds each claimed prize to a stored running total. OnEnable and OnDisable bracket the
 * subscription to the reward service, and the handler looks up the prize for the claimed day.
 */
#include "menus/reward_me.h"

#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/sdk/daily_rewards.h"

namespace game {

using engine::PlayerPrefs;

const engine::ClassInfo& RewardMe::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<RewardMe>("RewardMe").Op("OnClaimPrizeDailyRewards", &RewardMe::OnClaimPrizeDailyRewards));
  return info;
}

// A nonzero subscription_ means a handler is registered, so a repeated enable cannot add a second
// one and count each prize twice.
void RewardMe::OnEnable() {
  if (subscription_) return;
  subscription_ = engine::DailyRewards::Instance().OnClaimPrize([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void RewardMe::OnDisable() {
  if (!subscription_) return;
  // The service may already be gone when the World itself is torn down.
  if (engine::World::exists())
    if (auto* rewards = engine::World::current().FindService<engine::DailyRewards>())
      rewards->RemoveClaimHandler(subscription_);
  // Resetting to 0 lets the next OnEnable subscribe again.
  subscription_ = 0;
}

void RewardMe::OnClaimPrizeDailyRewards(int day) {
  const engine::DailyPrize prize = engine::DailyRewards::Instance().GetPrize(day);
  engine::Debug::Log(prize.unit);
  engine::Debug::Log(std::to_string(prize.amount));
  // A missing key counts as 0; a stored 150 and a prize of 50 give 200.
  PlayerPrefs::SetInt("MY_REWARD_KEY", PlayerPrefs::GetInt("MY_REWARD_KEY", 0) + prize.amount);
  PlayerPrefs::Save();
  engine::Debug::Log("Before" + std::to_string(PlayerPrefs::GetInt("Coins")));
  engine::Debug::Log("XOINSSSSSSS" + std::to_string(PlayerPrefs::GetInt("Coins")));
}

}  // namespace game
