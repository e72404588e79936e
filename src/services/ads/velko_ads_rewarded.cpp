// The primary rewarded ad and the secondary rewarded placement behind it.
#include "platform/core/log.h"
#include "platform/sdk/ad_request_log.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::Debug;

void VelkoAdsNetwork::CreateAndLoadRewardedAd() {
  if (rewardedAd) {
    rewardedAd->Destroy();
    rewardedAd.reset();
  }
  engine::RewardedAd::Load(
      Primary_Rewarded, engine::AdRequest{},
      Guard([this](std::shared_ptr<engine::RewardedAd> ad, const std::optional<engine::LoadAdError>& error) {
        if (!ad || error) {
          isAdRunning = false;
          Debug::LogError("Rewarded ad failed to load an ad with error : " +
                          (error ? error->GetMessage() : std::string("no ad")));
          isRewardedAdLoaded = false;
          return;
        }
        Debug::Log("Rewarded ad loaded with response : ");
        if (rewardedAd && rewardedAd != ad) rewardedAd->Destroy();
        rewardedAd = ad;
        isRewardedAdLoaded = true;
        ad->OnAdFullScreenContentClosed += Guard([this] {
          CreateAndLoadRewardedAd();
          Debug::Log("Rewarded ad full screen content closed.");
          isAdRunning = false;
          isAdClosed = true;
        });
      }));
}

void VelkoAdsNetwork::CheckRewardAdStatus(const std::shared_ptr<engine::RewardedAd>& rewardedad) {
  if (!rewardedad) return;
  rewardedad->OnAdFullScreenContentOpened += Guard([this] {
    isAdRunning = true;
    Debug::Log("Rewarded opened.");
  });
  rewardedad->OnAdFullScreenContentFailed += Guard([this](const engine::AdError& e) {
    isAdRunning = false;
    Debug::LogError("Rewarded failed  with error : " + e.GetMessage());
    // A shown ad can never be shown again: kept as "loaded", it would leave every later
    // offer with nothing to show for the rest of the run.
    ReplaceUnshowableRewardedAd();
  });
}

void VelkoAdsNetwork::ShowRewardedAd(Action Success, Action Fail) {
  engine::AdRequestLog::Record("ShowRewardedAd");
  successAction = std::move(Success);
  failAction = std::move(Fail);
  ShowRewardedAdNow();
}

void VelkoAdsNetwork::ShowSecondaryRewarded() {
  engine::AdRequestLog::Record("ShowSecondaryRewarded");
  ShowRewardedAdNow();
}

void VelkoAdsNetwork::ShowRewardedAdNow() {
  try {
    if (isRewardedAdLoaded) {
      // An empty ad (a replacement still loading) or one that cannot be shown (expired)
      // shows nothing and reports nothing; the unshowable one is replaced for the next offer.
      if (rewardedAd && rewardedAd->CanShowAd()) {
        CheckRewardAdStatus(rewardedAd);
        isAdClosed = true;
        rewardedAd->Show(Guard([this](const engine::Reward&) {
          if (successAction) successAction();
        }));
      } else if (rewardedAd) {
        ReplaceUnshowableRewardedAd();
      }
      return;
    }
    if (engine::SecondaryAds::isInitialized()) {
      isAdClosed = true;
      engine::SecondaryAds::Show(RewardedPlacementId, this);
      return;
    }
    if (failAction) failAction();
    CreateAndLoadRewardedAd();
  } catch (const std::exception& e) {
    LogCaught("ShowRewardedAd", e);
  }
}

void VelkoAdsNetwork::ReplaceUnshowableRewardedAd() {
  isRewardedAdLoaded = false;
  CreateAndLoadRewardedAd();
}

bool VelkoAdsNetwork::RewardedAdReady() const {
  // The same choice ShowRewardedAd(Success, Fail) makes, asked without showing.
  if (isRewardedAdLoaded) return rewardedAd && rewardedAd->CanShowAd();
  auto& secondary = engine::SecondaryAdNetwork::Instance();
  return secondary.isInitialized() && secondary.ready(RewardedPlacementId);
}

void VelkoAdsNetwork::ShowRewardedAd() {
  engine::AdRequestLog::Record("ShowRewardedAd");
  try {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
      CreateAndLoadRewardedAd();
      return;
    }
    rewardedAd->Show([](const engine::Reward&) {});
  } catch (const std::exception& e) {
    LogCaught("ShowRewardedAd", e);
  }
}

}  // namespace game
