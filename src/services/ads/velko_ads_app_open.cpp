// The primary network's app-open ad.
#include "platform/core/log.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::Debug;

void VelkoAdsNetwork::LoadAppOpenAd() {
  // The held ad goes before the new load starts, so until the callback stores a fresh one
  // ShowAppOpenAd finds null and only logs.
  if (appOpenAd) {
    appOpenAd->Destroy();
    appOpenAd.reset();
  }
  Debug::Log("Loading the app open ad.");
  engine::AppOpenAd::Load(
      PrimaryAppOpen, engine::AdRequest{},
      Guard([this](std::shared_ptr<engine::AppOpenAd> ad, const std::optional<engine::LoadAdError>& error) {
        if (!ad || error) {
          Debug::LogError("app open ad failed to load an ad with error : " +
                          (error ? error->GetMessage() : std::string("no ad")));
          return;
        }
        Debug::Log("App open ad loaded with response : " + ad->GetResponseInfo().ToString());
        // Two loads can overlap, for example the start-up load and a later call; the last to
        // arrive wins and the earlier ad is destroyed. The inequality test keeps an ad delivered
        // twice from being destroyed while held.
        if (appOpenAd && appOpenAd != ad) appOpenAd->Destroy();
        appOpenAd = ad;
        RegisterEventHandlers(ad);
      }));
}

void VelkoAdsNetwork::RegisterEventHandlers(const std::shared_ptr<engine::AppOpenAd>& ad) {
  ad->OnAdPaid += [](const engine::AdValue& v) {
    Debug::Log("App open ad paid " + std::to_string(v.value) + " " + v.currencyCode + ".");
  };
  ad->OnAdImpressionRecorded += [] { Debug::Log("App open ad recorded an impression."); };
  ad->OnAdClicked += [] { Debug::Log("App open ad was clicked."); };
  // OnApplicationPause reads this flag, so a return to the game while the ad is open does not ask
  // for another. Handlers that touch the manager need Guard; the ones that only log do not.
  ad->OnAdFullScreenContentOpened += Guard([this] {
    isAppOpenRunning = true;
    Debug::Log("App open ad full screen content opened.");
  });
  ad->OnAdFullScreenContentClosed += Guard([this] {
    isAppOpenRunning = false;
    Debug::Log("App open ad full screen content closed.");
    LoadAppOpenAd();
  });
  ad->OnAdFullScreenContentFailed += [](const engine::AdError& e) {
    Debug::LogError("App open ad failed to open full screen content with error : " + e.GetMessage());
  };
}

void VelkoAdsNetwork::ShowAppOpenAd() {
  try {
    if (appOpenAd && appOpenAd->CanShowAd()) {
      Debug::Log("Showing app open ad.");
      appOpenAd->Show();
    } else {
      Debug::Log("App open ad is not ready yet.");
    }
  } catch (const std::exception& e) {
    LogCaught("ShowAppOpenAd", e);
  }
}

}  // namespace game
