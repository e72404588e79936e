/*
 * Draws the daily prize panel from the shared DailyRewards service and keeps no claim state of its
 * own. Open, Claim and, while the panel is on screen, Update go through Refresh, which rewrites
 * the day texts, the markers, the status line and the button from what the service says. The claim
 * itself is left to the service, which pays under the payoutKey handed to it.
 */
#include "menus/daily_reward_screen.h"

#include "core/audio_manager.h"
#include "menus/menu_feedback.h"
#include "platform/core/game_object.h"
#include "platform/sdk/daily_rewards.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"

namespace game {

using engine::DailyRewards;

namespace {
std::string PrizeText(const engine::DailyPrize& p) { return std::to_string(p.amount) + " " + p.unit; }
}  // namespace

const engine::ClassInfo& DailyRewardScreen::StaticClass() {
  using T = DailyRewardScreen;
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<T>("DailyRewardScreen")
                                                      .Op("Open", &T::Open)
                                                      .Op("Close", &T::Close)
                                                      .Op("Claim", &T::Claim)
                                                      .Field("panel", &T::panel)
                                                      .Field("payoutKey", &T::payoutKey)
                                                      .Property("status", [](const T& s) { return s.StatusText(); }));
  return info;
}

void DailyRewardScreen::Awake() { DailyRewards::Instance().payoutKey = payoutKey; }

void DailyRewardScreen::Update() {
  // Refreshing each frame lets an open panel follow the service when the claimable day changes.
  if (panel && panel->activeInHierarchy()) Refresh();
}

void DailyRewardScreen::Open() {
  // Filled before it is activated, so the panel does not appear with old text.
  Refresh();
  if (panel) panel->SetActive(true);
}

void DailyRewardScreen::Close() {
  MenuFeedback::Click();
  if (panel) panel->SetActive(false);
}

void DailyRewardScreen::Claim() {
  MenuFeedback::Full();
  // Handed over again just before the claim, so a payoutKey changed since Awake, here or on the
  // shared service, is put right first.
  DailyRewards::Instance().payoutKey = payoutKey;
  DailyRewards::Instance().Claim();
  Refresh();
}

std::string DailyRewardScreen::StatusText() const {
  const DailyRewards& rewards = DailyRewards::Instance();
  const int day = rewards.DayToClaim();
  const std::string prize = PrizeText(rewards.GetPrize(day));
  if (rewards.CanClaim()) return "Day " + std::to_string(day) + ": claim " + prize + " today!";
  return "Claimed today. Come back tomorrow for " + prize + ".";
}

void DailyRewardScreen::Refresh() {
  const DailyRewards& rewards = DailyRewards::Instance();
  const int today = rewards.DayToClaim();
  for (size_t i = 0; i < dayTexts.size(); ++i)
    if (dayTexts[i])
      dayTexts[i]->text = "DAY " + std::to_string(i + 1) + "\n" + PrizeText(rewards.GetPrize(static_cast<int>(i) + 1));
  // Entry i stands for day i + 1: when DayToClaim gives 3, only todayMarkers[2] is on.
  for (size_t i = 0; i < todayMarkers.size(); ++i)
    if (todayMarkers[i]) todayMarkers[i]->SetActive(static_cast<int>(i) + 1 == today);
  if (status) status->text = StatusText();
  if (claimButton)
    if (auto* b = claimButton->GetComponent<engine::Button>()) b->interactable = rewards.CanClaim();
}

}  // namespace game
