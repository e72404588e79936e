/*
 * Unlocks items in exchange for rewarded ads and runs the separate level-skip offer.
 * VideoBtnPressed remembers which lock was chosen, WatchAD requests the ad, and its success
 * callback starts GrantLevel, which opens that lock and stores the unlock. Start reads the same
 * preferences to reopen locks from earlier sessions. The skip offer has its own panels and
 * finishes in skipComplete.
 */
#include "menus/rewarded_script.h"

#include "core/audio_manager.h"
#include "menus/ad_offer.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/prefs/player_prefs.h"
#include "platform/ui/selectable.h"
#include "race/play.h"
#include "services/ads/velko_ads_network.h"
#include "services/analytics/analytics.h"

namespace game {

using engine::Debug;
using engine::GameObject;
using engine::PlayerPrefs;

RewardedScript* RewardedScript::Instance = nullptr;

namespace {
void Show(GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
void MakeInteractable(GameObject* o) {
  if (!o) return;
  if (auto* button = o->GetComponent<engine::Button>()) button->interactable = true;
}
}  // namespace

const engine::ClassInfo& RewardedScript::StaticClass() {
  using T = RewardedScript;
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<T>("RewardedScript")
                                                      .Op("VideoBtnPressed", &T::VideoBtnPressed)
                                                      .Op("WatchAD", &T::WatchAD)
                                                      .Op("CloseAdPanel", &T::CloseAdPanel)
                                                      .Op("CloseNoNetPanel", &T::CloseNoNetPanel)
                                                      .Op("watchadyesskiplevel", &T::watchadyesskiplevel)
                                                      .Op("skipComplete", &T::skipComplete)
                                                      .Op("NoAdSkip", &T::NoAdSkip)
                                                      .Op("CloseNoAdPanelSKIP", &T::CloseNoAdPanelSKIP)
                                                      .Field("lockButton", &T::lockButton)
                                                      .Field("toUnlockItem", &T::toUnlockItem)
                                                      .Field("WatchAdPanel", &T::WatchAdPanel)
                                                      .Field("NoNetPanel", &T::NoNetPanel)
                                                      .Field("WatchAdPanelSKIP", &T::WatchAdPanelSKIP)
                                                      .Field("NoNetPanelSKIP", &T::NoNetPanelSKIP)
                                                      .Field("NoAdPanelSKIP", &T::NoAdPanelSKIP)
                                                      .Field("BtnIndex", &T::BtnIndex));
  return info;
}

void RewardedScript::Awake() { Instance = this; }

// Clearing the shared flag turns ad callbacks that are still pending into no-ops once the
// component is destroyed.
void RewardedScript::OnDestroy() {
  *alive_ = false;
  if (Instance == this) Instance = nullptr;
}

// A lock's object name doubles as its preference key, with 1 meaning opened. Renaming a lock
// object therefore loses its saved unlock, and two locks with the same name would open together.
void RewardedScript::Start() {
  for (size_t i = 0; i < lockButton.size(); ++i) {
    GameObject* lock = lockButton[i];
    if (!lock || PlayerPrefs::GetInt(lock->name()) != 1) continue;
    lock->SetActive(false);
    // Entry i of toUnlockItem belongs to lock i. The list may be shorter than lockButton, in which
    // case the lock is hidden and no button is enabled.
    if (i < toUnlockItem.size()) MakeInteractable(toUnlockItem[i]);
  }
}

void RewardedScript::VideoBtnPressed(int LayerIndex) {
  BtnIndex = LayerIndex;
  Show(WatchAdPanel, true);
}

void RewardedScript::WatchAD() {
  if (!ad_offer::NetworkReachable()) {
    Debug::Log("Net nai ha");
    Show(NoNetPanel, true);
  }
  VelkoAdsNetwork* ads = ad_offer::Manager("RewardedScript");
  if (!ads) {
    Failed();
    return;
  }
  // The ad may finish after this component is gone, so the callbacks hold a weak reference to the
  // flag and test it before using `this`. A failed lock means the flag has been freed; a false
  // value means OnDestroy has run.
  std::weak_ptr<bool> alive = alive_;
  ad_offer::ShowRewarded(
      *ads,
      [this, alive] {
        if (auto a = alive.lock(); a && *a) Complete();
      },
      [this, alive] {
        if (auto a = alive.lock(); a && *a) Failed();
      });
}

void RewardedScript::Complete() { StartCoroutine(GrantLevel()); }

// Runs as a coroutine after a successful ad. BtnIndex is read after the wait, so it must still
// hold the chosen lock by then.
engine::Sequence RewardedScript::GrantLevel() {
  // Waits in real time, so a time scale of 0 does not hold the reward back.
  co_await engine::WaitRealtime(kGrantDelaySeconds);
  Debug::Log("Reward Completeee");
  Show(WatchAdPanel, false);
  // The negative test must come first, because casting -1 to size_t would yield a huge number. The
  // panel is already hidden by now, so a bad index still closes it.
  if (BtnIndex < 0 || static_cast<size_t>(BtnIndex) >= lockButton.size() || !lockButton[static_cast<size_t>(BtnIndex)]) {
    Debug::LogError("RewardedScript: no lock " + std::to_string(BtnIndex) + " to open");
    co_return;
  }
  GameObject* lock = lockButton[static_cast<size_t>(BtnIndex)];
  // Writes the key that Start looks for, which keeps the lock open the next time this screen
  // loads.
  PlayerPrefs::SetInt(lock->name(), 1);
  lock->SetActive(false);
  // Finds the button through the lock's parent rather than toUnlockItem, so a lock has to sit
  // directly under the button it covers.
  if (engine::Transform* parent = lock->transform().parent()) MakeInteractable(&parent->gameObject());
  Analytics::LogEvent(kRewardEvent, kRewardEvent, 1);
  Analytics::rewardGivenToUser(kRewardEvent, 1);
}

// A failed ad and a missing ads manager both end up here, sharing the panel used for no
// connection.
void RewardedScript::Failed() { Show(NoNetPanel, true); }

void RewardedScript::CloseAdPanel() {
  if (AudioManager::instance) AudioManager::instance->Play("Clicked");
  Show(WatchAdPanel, false);
}

// Closes the offer along with the notice, so the player returns to the screen beneath both.
void RewardedScript::CloseNoNetPanel() {
  Show(NoNetPanel, false);
  Show(WatchAdPanel, false);
}

void RewardedScript::watchadyesskiplevel() {
  if (!ad_offer::NetworkReachable()) {
    Debug::Log("Net nai ha");
    Show(NoNetPanelSKIP, true);
    return;
  }
  VelkoAdsNetwork* ads = ad_offer::Manager("RewardedScript");
  // The pointer is captured as it is now and tested when the request runs, so a missing ads
  // manager makes the request do nothing. The skip itself is left to skipComplete, which is not
  // called here.
  auto request = [ads] {
    if (ads) ads->ShowInterstitial();
  };
  if (skipOfferAd)
    skipOfferAd->Watch(request);
  else
    request();
}

// Game time is restored before the level is skipped, and this happens even when there is no race
// to skip.
void RewardedScript::skipComplete() {
  engine::Time::timeScale = 1.0f;
  Debug::Log("skip reward");
  Show(WatchAdPanelSKIP, false);
  if (play::playScript)
    play::playScript->SkipLevel();
  else
    Debug::LogError("RewardedScript: no race to skip");
}

void RewardedScript::NoAdSkip() { Show(NoAdPanelSKIP, true); }

// Dismisses the notice together with the skip offer behind it, leaving the time scale as it is.
void RewardedScript::CloseNoAdPanelSKIP() {
  Show(NoAdPanelSKIP, false);
  Show(WatchAdPanelSKIP, false);
}

}  // namespace game
