#pragma once
// The game's single ad manager: the only route to the two ad networks. It lives on an
// object of the start-up scene, survives every scene change, gathers consent, starts both
// networks, hands over to the main menu and serves the game's banner, interstitial and
// rewarded requests. Game code reaches it through VelkoAdsNetwork::instance.
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "platform/sdk/ad_types.h"
#include "platform/sdk/banner_view.h"
#include "platform/sdk/full_screen_ads.h"
#include "platform/sdk/secondary_network.h"

namespace game {

class AdConsentController;

enum class AdSizes { Banner = 0, SmartBanner = 1 };
enum class BannerStatus { Show = 0, Hide = 1 };

// The primary network's published test ad units, used until the scene sets live ids.
inline constexpr const char* kTestBannerUnit = "test-primary/banner";
inline constexpr const char* kTestInterstitialUnit = "test-primary/interstitial";
inline constexpr const char* kTestRewardedUnit = "test-primary/rewarded";
inline constexpr const char* kTestAppOpenUnit = "test-primary/app-open";

class VelkoAdsNetwork : public engine::Component,
                        public engine::SecondaryInitializationListener,
                        public engine::SecondaryLoadListener,
                        public engine::SecondaryShowListener {
  ENGINE_COMPONENT(VelkoAdsNetwork)

 public:
  using Action = std::function<void()>;

  // The one live manager: set by the first manager created.
  static VelkoAdsNetwork* instance;

  // Settings (scene data).
  AdConsentController* _consentController = nullptr;
  std::string PackageName;
  bool TestMode = false;
  std::string SecondaryIdAndroid;  // empty stands for none
  std::string _gameId;
  std::string RewardedPlacementId = "Rewarded_Android";
  std::string InterstitialPlacementId = "Interstitial_Android";
  AdSizes _bannerType = AdSizes::Banner;
  int _bannerPosition = 0;  // the network's position number: top 0 ... centre 6
  BannerStatus statusOfBanner = BannerStatus::Show;
  std::string Primary_Banner = kTestBannerUnit;
  int _customBannerPosition = 0;
  BannerStatus statusOfCustomBanner = BannerStatus::Show;
  std::string Primary_Custom_Banner = kTestBannerUnit;
  std::string Primary_Interstitial1 = kTestInterstitialUnit;
  std::string Primary_Interstitial2 = kTestInterstitialUnit;
  std::string Primary_Interstitial3 = kTestInterstitialUnit;
  std::string Primary_Rewarded = kTestRewardedUnit;
  bool AppOpenRequired = false;
  std::string PrimaryAppOpen = kTestAppOpenUnit;

  // State.
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::BannerView> customBannerView;
  std::shared_ptr<engine::InterstitialAd> interstitial1, interstitial2, interstitial3;
  std::shared_ptr<engine::RewardedAd> rewardedAd;
  std::shared_ptr<engine::AppOpenAd> appOpenAd;
  bool isAdRunning = false;
  bool isAdClosed = false;
  bool isAppOpenRunning = false;
  bool isRewardedAdLoaded = false;
  Action successAction;
  Action failAction;

  // Game requests (each returns at once; failures are logged, never raised).
  void ShowBanner();
  void HideBanner();
  void RemoveBanner();
  void ShowCustomBanner();
  void HideCustomBanner();
  void ShowInterstitial();
  void ShowSecondaryInterstitial();
  // Success runs once per reward earned; Fail runs during the call when no network can
  // show a rewarded ad.
  void ShowRewardedAd(Action Success, Action Fail);
  void ShowRewardedAd();
  void ShowSecondaryRewarded();
  void RateUs();
  // Whether a show asked for now would put an ad on screen, so an offer can tell the
  // player before they commit.
  bool RewardedAdReady() const;
  bool InterstitialReady() const;

  // Start-up and loading.
  void InitializeAdConsent();
  void InitializeAds();
  void InitComplete(const engine::InitializationStatus& status);
  void RequestBanner();
  void RequestCustomBanner();
  void BannerAdLoaded();
  void CustomBannerAdLoaded();
  void RequestInterstitial1();
  void RequestInterstitial2();
  void RequestInterstitial3();
  void CreateAndLoadRewardedAd();
  void LoadAppOpenAd();
  void ShowAppOpenAd();
  void LoadSecondaryInterstitial();
  void LoadSecondaryRewarded();
  void CheckinterstitialStatus(const std::shared_ptr<engine::InterstitialAd>& interstitial);
  void CheckRewardAdStatus(const std::shared_ptr<engine::RewardedAd>& rewardedad);
  engine::Sequence AdsHandOff();
  engine::Sequence NoAdsHandOff();

  // Secondary network listener.
  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::SecondaryInitializationError error, const std::string& message) override;
  void OnSecondaryAdLoaded(const std::string& placementId) override;
  void OnSecondaryFailedToLoad(const std::string& placementId, engine::SecondaryLoadError error,
                               const std::string& message) override;
  void OnSecondaryShowStart(const std::string& placementId) override;
  void OnSecondaryShowClick(const std::string& placementId) override;
  void OnSecondaryShowFailure(const std::string& placementId, engine::SecondaryShowError error,
                              const std::string& message) override;
  void OnSecondaryShowComplete(const std::string& placementId, engine::SecondaryShowCompletionState state) override;

  // Engine hooks.
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

  bool handOffStarted() const { return handOffStarted_; }

 private:
  void OnConsentGathered(const std::optional<std::string>& error);
  void RequestInterstitial(int slot);
  std::shared_ptr<engine::InterstitialAd>& Slot(int slot);
  bool TryShowSlot(int slot);
  void ShowRewardedAdNow();
  // The held rewarded ad can no longer be shown (a failed show, an expired ad): not loaded
  // any more, and a fresh one is asked for.
  void ReplaceUnshowableRewardedAd();
  // Wraps a network callback so it does nothing once this manager is gone.
  template <typename F>
  auto Guard(F f) {
    std::weak_ptr<int> alive = alive_;
    return [alive, f = std::move(f)](auto&&... args) {
      if (!alive.expired()) f(std::forward<decltype(args)>(args)...);
    };
  }
  void RegisterEventHandlers(const std::shared_ptr<engine::AppOpenAd>& ad);
  void LogCaught(const char* where, const std::exception& e);

  std::shared_ptr<int> alive_ = std::make_shared<int>(0);
  bool adsInitialized_ = false;
  bool handOffStarted_ = false;
};

}  // namespace game
