// The secondary network's placements and listener callbacks.
#include "platform/core/log.h"
#include "services/ads/velko_ads_network.h"

namespace game {

using engine::Debug;

namespace {
const std::string kPrefix = "Secondary ads: ";
}

// Passing this makes the object its own listener, so the outcome of the load comes back through
// the OnSecondary callbacks below.
void VelkoAdsNetwork::LoadSecondaryInterstitial() { engine::SecondaryAds::Load(InterstitialPlacementId, this); }

void VelkoAdsNetwork::LoadSecondaryRewarded() { engine::SecondaryAds::Load(RewardedPlacementId, this); }

// Asks for the first load of both placements once the network is up. From then on
// OnSecondaryShowComplete renews whichever of the two has just finished.
void VelkoAdsNetwork::OnInitializationComplete() {
  Debug::Log(kPrefix + "OnInitializationComplete");
  LoadSecondaryInterstitial();
  LoadSecondaryRewarded();
}

void VelkoAdsNetwork::OnInitializationFailed(engine::SecondaryInitializationError error, const std::string& message) {
  Debug::LogError(kPrefix + "OnInitializationFailed " + std::to_string(static_cast<int>(error)) + " " + message);
}

void VelkoAdsNetwork::OnSecondaryAdLoaded(const std::string& placementId) {
  Debug::Log(kPrefix + "OnSecondaryAdLoaded " + placementId);
}

void VelkoAdsNetwork::OnSecondaryFailedToLoad(const std::string& placementId, engine::SecondaryLoadError error,
                                              const std::string& message) {
  Debug::LogError(kPrefix + "OnSecondaryFailedToLoad " + placementId + " " + std::to_string(static_cast<int>(error)) +
                  " " + message);
}

// Raises isAdRunning for either placement; the failure and completion callbacks below lower it
// again.
void VelkoAdsNetwork::OnSecondaryShowStart(const std::string& placementId) {
  Debug::Log(kPrefix + "OnSecondaryShowStart " + placementId);
  isAdRunning = true;
}

void VelkoAdsNetwork::OnSecondaryShowClick(const std::string& placementId) {
  Debug::Log(kPrefix + "OnSecondaryShowClick " + placementId);
}

// Lowers the flag that OnSecondaryShowStart may have raised. The stored reward callback is not run
// on this path.
void VelkoAdsNetwork::OnSecondaryShowFailure(const std::string& placementId, engine::SecondaryShowError error,
                                             const std::string& message) {
  Debug::LogError(kPrefix + "OnSecondaryShowFailure " + placementId + " " + std::to_string(static_cast<int>(error)) +
                  " " + message);
  isAdRunning = false;
}

void VelkoAdsNetwork::OnSecondaryShowComplete(const std::string& placementId,
                                              engine::SecondaryShowCompletionState state) {
  Debug::Log(kPrefix + "OnSecondaryShowComplete " + placementId + " " + engine::SecondaryShowCompletionStateName(state));
  // The finished placement decides what follows: an interstitial is just reloaded, while a
  // rewarded one first runs the stored callback. An id that matches neither still reaches the line
  // that clears isAdRunning.
  if (placementId == InterstitialPlacementId) {
    LoadSecondaryInterstitial();
  } else if (placementId == RewardedPlacementId) {
    // Stored earlier by ShowRewardedAd(Success, Fail); it may be unset, hence the test.
    if (successAction) successAction();
    LoadSecondaryRewarded();
  }
  // Cleared last, so an ad whose start was reported still counts as running while the reward
  // callback runs.
  isAdRunning = false;
}

}  // namespace game
