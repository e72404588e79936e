// The offers' components on small fixture scenes: the level offer's start pass over saved
// locks and its grant, the daily prize's record, the rate-us counter, and the binding that
// grants a full-screen offer only when its ad closes.
#include <gtest/gtest.h>

#include "menus/ad_offer.h"
#include "menus/rate_us_script.h"
#include "menus/reward_me.h"
#include "menus/rewarded_script.h"
#include "platform/core/game_object.h"
#include "platform/sdk/daily_rewards.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "race/flow_world.h"

namespace game {
namespace {

using engine::GameObject;
using engine::PlayerPrefs;

class Offers : public testing::FlowWorld {
 protected:
  // Both values are static and outlive the scenes. Without this reset, a start count or a prize
  // date from one test would change the next.
  ~Offers() override {
    RateUsScript::iterationCounter = 0;
    engine::DailyRewards::date.clear();
  }
};

// Built with append: GCC 12 misreads "a" + to_string(n) as an overlapping copy.
std::string Numbered(const char* prefix, int n) {
  std::string name(prefix);
  name.append(std::to_string(n));
  return name;
}

// Three level buttons, each covered by a lock named by its key.
struct LockedLevels {
  RewardedScript* offer = nullptr;
  std::vector<engine::Button*> buttons;
};
// The saved lock keys must be written before this call, because the frame at its end runs the
// start pass that reads them. The scene is filled through a reference to the local result, so it
// has to be built before the function returns.
LockedLevels BuildLocks(engine::World& world) {
  LockedLevels out;
  world.BuildScene("Locks", [&out](engine::Scene&) {
    engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
    auto& offer = GameObject::Create("Offer").AddComponent<RewardedScript>();
    for (int i = 0; i < 3; ++i) {
      engine::Button& b = engine::ui::CreateButton(Numbered("Level", i), canvas, "", {0, 0}, {100, 100});
      // Levels start closed, so an open one was opened by the offer.
      b.interactable = false;
      GameObject& lock = engine::ui::CreateImage(Numbered("Lock", i), b.transform(), {0, 0}, {100, 100}, {}).gameObject();
      // The two lists run in parallel: entry i of one is the lock over the button at entry i of
      // the other. The lock's object name, such as Lock2, is also its saved key.
      offer.lockButton.push_back(&lock);
      offer.toUnlockItem.push_back(&b.gameObject());
      out.buttons.push_back(&b);
    }
    offer.WatchAdPanel = &GameObject::Create("WatchAdPanel");
    offer.NoNetPanel = &GameObject::Create("NoNetPanel");
    offer.NoNetPanel->SetActive(false);
    out.offer = &offer;
  });
  world.Frame();
  return out;
}

TEST_F(Offers, TheStartPassOpensTheLevelsWhoseLockKeysReadOne) {
  // Three states are covered: Lock2 reads 1 and opens, Lock0 reads 2 and stays closed, and Lock1
  // has no key and stays closed.
  PlayerPrefs::SetInt("Lock2", 1);
  PlayerPrefs::SetInt("Lock0", 2);  // only 1 opens
  LockedLevels l = BuildLocks(world);
  EXPECT_TRUE(l.offer->lockButton[0]->activeSelf());
  EXPECT_FALSE(l.buttons[0]->interactable);
  EXPECT_TRUE(l.offer->lockButton[1]->activeSelf());
  EXPECT_FALSE(l.offer->lockButton[2]->activeSelf());
  EXPECT_TRUE(l.buttons[2]->interactable);
}

TEST_F(Offers, WithoutAnAdManagerTheLevelOfferAnswersAndOpensNothing) {
  LockedLevels l = BuildLocks(world);
  // Pressing the button only notes which level is meant. WatchAD is the call that acts on it.
  l.offer->VideoBtnPressed(2);
  EXPECT_EQ(l.offer->BtnIndex, 2);
  l.offer->WatchAD();
  // Leaves time for an answer that does not come at once.
  world.RunFor(0.5);
  EXPECT_TRUE(l.offer->NoNetPanel->activeSelf());
  EXPECT_TRUE(l.offer->lockButton[2]->activeSelf());
  EXPECT_FALSE(PlayerPrefs::HasKey("Lock2"));
}

TEST_F(Offers, RewardMeRecordsTheClaimedPrizeAndLeavesCoinsAlone) {
  world.BuildScene("Daily", [](engine::Scene&) { GameObject::Create("Recorder").AddComponent<RewardMe>(); });
  world.Frame();
  auto& rewards = engine::DailyRewards::Instance();
  rewards.SetPrizes({{"Coins", 100}, {"Coins", 150}});
  // The balance differs from every prize, so any payment into it would show.
  PlayerPrefs::SetInt("Coins", 7);
  PlayerPrefs::SetInt("MY_REWARD_KEY", 20);
  engine::DailyRewards::date = "2026-01-01";
  ASSERT_TRUE(rewards.Claim());  // no payout key: only the recorder acts
  // The first prize of 100 is added to the 20 already recorded.
  EXPECT_EQ(PlayerPrefs::GetInt("MY_REWARD_KEY"), 120);
  EXPECT_EQ(PlayerPrefs::GetInt("Coins"), 7);
  EXPECT_TRUE(Logged("XOINSSSSSSS7"));

  // Disabled, it no longer listens.
  world.Find("Recorder")->SetActive(false);
  // Switching the object off must remove its handler, not just make it ignore the event.
  EXPECT_EQ(rewards.claimHandlerCount(), 0u);
  // A new day is needed for the second claim to succeed. Were the recorder still listening, the
  // prize of 150 would bring the record to 270.
  engine::DailyRewards::date = "2026-01-02";
  ASSERT_TRUE(rewards.Claim());
  EXPECT_EQ(PlayerPrefs::GetInt("MY_REWARD_KEY"), 120);
}

TEST_F(Offers, TheRateUsCounterAttemptsEveryNthStartAfterTheFirstPeriod) {
  struct Case {
    int period;
    bool counterBased;
    bool rated;
    bool online;
    const char* opened;  // the starts (1-based, of 10) at which the popup opens
  };
  const Case cases[] = {
      {4, true, false, true, "5 9"},
      {4, true, false, false, ""},  // offline: no attempt is repeated later
      {4, true, true, true, ""},
      {1, true, false, true, "2 3 4 5 6 7 8 9 10"},
      {0, true, false, true, ""},
      {4, false, false, true, ""},
  };
  for (const Case& c : cases) {
    // The counter is static, so each case has to begin again from 0.
    RateUsScript::iterationCounter = 0;
    PlayerPrefs::SetInt("IsWeRated", c.rated ? 1 : 0);
    SetOnline(c.online);
    std::string opened;
    for (int start = 1; start <= 10; ++start) {
      // The scene is built anew for each start, so only the static counter links one start to the
      // next.
      world.BuildScene("Race", [&c](engine::Scene&) {
        auto& prompt = GameObject::Create("RateUs").AddComponent<RateUsScript>();
        prompt.afterHowMuchIteration = c.period;
        prompt.isCounterBased = c.counterBased;
        prompt.rateUsPopUp = &GameObject::Create("rateUsPopUp");
        prompt.rateUsPopUp->SetActive(false);
      });
      // An opened popup stops the game time, so the scale is put back before the next start runs
      // its frame.
      engine::Time::timeScale = 1.0f;
      world.Frame();
      // The popup object exists in each scene but starts inactive. Find passes over inactive
      // objects, so a result means that the popup is open.
      if (world.Find("rateUsPopUp")) {
        if (!opened.empty()) opened += ' ';
        opened.append(std::to_string(start));
      }
    }
    EXPECT_EQ(opened, c.opened) << "period " << c.period << (c.counterBased ? "" : ", not counter based")
                                << (c.rated ? ", rated" : "") << (c.online ? "" : ", offline");
    // When the prompt is not counter based, the ten starts must leave the counter untouched.
    if (!c.counterBased) {
      EXPECT_EQ(RateUsScript::iterationCounter, 0);
    }
  }
}

TEST_F(Offers, RateAndLaterResumeTheGameAndOnlyRateIsRemembered) {
  world.BuildScene("Race", [](engine::Scene&) {
    auto& prompt = GameObject::Create("RateUs").AddComponent<RateUsScript>();
    // Turns the counter off, so the popup opens only when the test asks for it.
    prompt.isCounterBased = false;
    prompt.rateUsPopUp = &GameObject::Create("rateUsPopUp");
  });
  world.Frame();
  RateUsScript& prompt = *RateUsScript::instance;
  prompt.ShowRateUsPopUp();
  // Showing the popup stops the game, so both answers have to set the scale back to 1.
  EXPECT_EQ(engine::Time::timeScale, 0.0f);
  prompt.WillRateUsLaterButton();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_FALSE(prompt.rateUsPopUp->activeSelf());
  // Answering later stores nothing, so the player can be asked again.
  EXPECT_FALSE(PlayerPrefs::HasKey("IsWeRated"));
  EXPECT_TRUE(engine::DeviceService::Instance().openedAddresses().empty());

  prompt.ShowRateUsPopUp();
  prompt.rateUsButton();
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  EXPECT_EQ(PlayerPrefs::GetInt("IsWeRated"), 1);
  EXPECT_EQ(engine::DeviceService::Instance().openedAddresses().size(), 1u);

  // Only web addresses are handed to the opener; the answer is still stored.
  PlayerPrefs::SetInt("IsWeRated", 0);
  prompt.storeURL = "file:///etc/passwd";
  prompt.rateUsButton();
  // The count is still the 1 from the earlier answer, so this address was not opened.
  EXPECT_EQ(engine::DeviceService::Instance().openedAddresses().size(), 1u);
  EXPECT_EQ(PlayerPrefs::GetInt("IsWeRated"), 1);
}

TEST_F(Offers, AFullScreenOfferWithNoAdOnScreenGrantsNothing) {
  // The two outcomes are counted apart, so the test can tell no ad from an ad that closed and see
  // that just one of them fired.
  int closed = 0, none = 0;
  world.BuildScene("Offer", [&](engine::Scene&) {
    auto& binding = GameObject::Create("Binding").AddComponent<AdCloseBinding>();
    binding.onAdClosed.AddListener([&] { ++closed; });
    binding.onNoAd.AddListener([&] { ++none; });
  });
  world.Frame();
  auto* binding = world.Find("Binding")->GetComponent<AdCloseBinding>();
  bool asked = false;
  binding->Watch([&] { asked = true; });  // a request that put nothing on screen
  // The binding needs time after the request to conclude that no ad came up.
  world.RunFor(1);
  EXPECT_TRUE(asked);
  EXPECT_EQ(none, 1);
  EXPECT_EQ(closed, 0);
  // Once it has reported no ad, the binding stops watching, so the request is over.
  EXPECT_FALSE(binding->watching());
}

}  // namespace
}  // namespace game
