// The three primary interstitial slots and the fallback to the secondary network.
#include "platform/core/log.h"
#include "platform/sdk/ad_request_log.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::Debug;

// Returns a reference so the caller can replace the held ad in place. Numbers other than 2 and 3
// give the first slot.
std::shared_ptr<engine::InterstitialAd>& VelkoAdsNetwork::Slot(int slot) {
  if (slot == 2) return interstitial2;
  if (slot == 3) return interstitial3;
  return interstitial1;
}

void VelkoAdsNetwork::RequestInterstitial1() { RequestInterstitial(1); }
void VelkoAdsNetwork::RequestInterstitial2() { RequestInterstitial(2); }
void VelkoAdsNetwork::RequestInterstitial3() { RequestInterstitial(3); }

void VelkoAdsNetwork::RequestInterstitial(int slot) {
  auto& held = Slot(slot);
  // The slot is emptied before the load, so TryShowSlot passes over it until the callback has
  // stored a new ad.
  if (held) {
    held->Destroy();
    held.reset();
  }
  const std::string& unit = slot == 1 ? Primary_Interstitial1 : slot == 2 ? Primary_Interstitial2 : Primary_Interstitial3;
  const std::string n = std::to_string(slot);
  engine::InterstitialAd::Load(
      unit, engine::AdRequest{},
      Guard([this, slot, n](std::shared_ptr<engine::InterstitialAd> ad, const std::optional<engine::LoadAdError>& error) {
        if (!ad || error) {
          isAdRunning = false;
          Debug::LogError("interstitial ad" + n + " failed to load an ad with error : " +
                          (error ? error->GetMessage() : std::string("no ad")));
          return;
        }
        Debug::Log("Interstitial ad" + n + " loaded with response : ");
        auto& target = Slot(slot);
        // Two loads of one slot can overlap (a reload while a load runs): the slot keeps
        // the newest ad and releases the one it held.
        if (target && target != ad) target->Destroy();
        target = ad;
        // Closing refills this slot and leaves isAdClosed set, so OnApplicationPause skips the
        // app-open ad on the next return it handles.
        ad->OnAdFullScreenContentClosed += Guard([this, slot, n] {
          Debug::Log("Interstitial ad" + n + " full screen content closed.");
          RequestInterstitial(slot);
          isAdRunning = false;
          isAdClosed = true;
        });
      }));
}

void VelkoAdsNetwork::CheckinterstitialStatus(const std::shared_ptr<engine::InterstitialAd>& interstitial) {
  if (!interstitial) return;
  interstitial->OnAdFullScreenContentOpened += Guard([this] {
    isAdRunning = true;
    Debug::Log("Interstitial opened.");
  });
  interstitial->OnAdFullScreenContentFailed += Guard([this](const engine::AdError& e) {
    isAdRunning = false;
    Debug::LogError("Interstitial failed with error : " + e.GetMessage());
  });
}

bool VelkoAdsNetwork::TryShowSlot(int slot) {
  // A copy of the pointer, so the ad lives through this call even if one of its events empties the
  // slot.
  std::shared_ptr<engine::InterstitialAd> ad = Slot(slot);
  if (!ad || !ad->CanShowAd()) return false;
  // The handlers go on before Show, so that its opened or failed event reaches isAdRunning.
  CheckinterstitialStatus(ad);
  isAdClosed = true;
  ad->Show();
  return true;
}

void VelkoAdsNetwork::ShowInterstitial() {
  engine::AdRequestLog::Record("ShowInterstitial");
  try {
    // The first ready slot wins. With slot 1 empty and slot 2 ready, slot 2 is shown and the
    // method returns, leaving slot 3 and the secondary network untouched.
    for (int slot = 1; slot <= 3; ++slot)
      if (TryShowSlot(slot)) return;
    if (engine::SecondaryAds::isInitialized()) {
      isAdClosed = true;
      engine::SecondaryAds::Show(InterstitialPlacementId, this);
    } else {
      LoadSecondaryInterstitial();
    }
    // Reached only when no primary slot could be shown, so all three are asked for again with a
    // later call in mind.
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
  } catch (const std::exception& e) {
    LogCaught("ShowInterstitial", e);
  }
}

bool VelkoAdsNetwork::InterstitialReady() const {
  // Only looks, without showing or loading anything. The loop walks pointers to the slots, which
  // avoids copying the shared pointers.
  for (const auto* slot : {&interstitial1, &interstitial2, &interstitial3})
    if (*slot && (*slot)->CanShowAd()) return true;
  auto& secondary = engine::SecondaryAdNetwork::Instance();
  return secondary.isInitialized() && secondary.ready(InterstitialPlacementId);
}

void VelkoAdsNetwork::ShowSecondaryInterstitial() {
  engine::AdRequestLog::Record("ShowSecondaryInterstitial");
  try {
    if (!engine::SecondaryAds::isInitialized()) return;
    // Set as for a primary ad, so that coming back from this one does not bring up an app-open ad.
    isAdClosed = true;
    engine::SecondaryAds::Show(InterstitialPlacementId, this);
  } catch (const std::exception& e) {
    LogCaught("ShowSecondaryInterstitial", e);
  }
}

}  // namespace game
