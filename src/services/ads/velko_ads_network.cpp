// The ad manager's life: the single-manager rule, start-up, consent, initialisation of both
// networks, the hand-offs to the main menu, the rate link and the foreground-return rule.
#include "services/ads/velko_ads_network.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/world.h"
#include "platform/device/application.h"
#include "platform/prefs/player_prefs.h"
#include "platform/sdk/ad_request_log.h"
#include "platform/sdk/primary_network.h"
#include "services/ads/ad_consent_controller.h"

namespace game {

using engine::Debug;

// Null until the first Awake and again after that manager's OnDestroy, so callers have to test it.
VelkoAdsNetwork* VelkoAdsNetwork::instance = nullptr;

namespace {
// In seconds: with ads the main menu is loaded 5.5 + 0.3 = 5.8 after the hand-off starts, without
// ads after 2.0.
constexpr float kAdsHandOffWait = 5.5f;
constexpr float kAfterAppOpenWait = 0.3f;
constexpr float kNoAdsHandOffWait = 2.0f;
constexpr const char* kMainMenu = "0_MainMenu";

// Text for the class info properties. A destroyed view reads as null even while the pointer is
// still held; one on the default unit, neither loaded nor visible, reads as
// BannerView(test-primary/banner, then the size name, loading, hidden).
std::string Describe(const std::shared_ptr<engine::BannerView>& v) {
  if (!v || v->destroyed()) return "null";
  return std::string("BannerView(") + v->adUnitId() + ", " + engine::AdSizeName(v->size()) +
         (v->loaded() ? ", loaded" : ", loading") + (v->visible() ? ", shown)" : ", hidden)");
}
// One template serves the interstitial, rewarded and app-open ads, which share the members used
// here.
template <typename Ad>
std::string DescribeAd(const std::shared_ptr<Ad>& ad) {
  if (!ad || ad->destroyed()) return "null";
  return std::string(engine::FullScreenFormatName(ad->format())) + "(" + ad->adUnitId() +
         (ad->CanShowAd() ? ", ready)" : ", not ready)");
}
}  // namespace

const engine::ClassInfo& VelkoAdsNetwork::StaticClass() {
  using T = VelkoAdsNetwork;
  // Built once, on the first call. ShowRewardedAd is overloaded, so the cast picks the version
  // without arguments; a bare member pointer would be ambiguous. The ad objects and the two
  // actions are given as text through getters.
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<T>("VelkoAdsNetwork")
          .Op("ShowBanner", &T::ShowBanner)
          .Op("HideBanner", &T::HideBanner)
          .Op("RemoveBanner", &T::RemoveBanner)
          .Op("ShowCustomBanner", &T::ShowCustomBanner)
          .Op("HideCustomBanner", &T::HideCustomBanner)
          .Op("ShowInterstitial", &T::ShowInterstitial)
          .Op("ShowSecondaryInterstitial", &T::ShowSecondaryInterstitial)
          .Op("ShowRewardedAd", static_cast<void (T::*)()>(&T::ShowRewardedAd))
          .Op("ShowSecondaryRewarded", &T::ShowSecondaryRewarded)
          .Op("RateUs", &T::RateUs)
          .Op("InitializeAdConsent", &T::InitializeAdConsent)
          .Op("InitializeAds", &T::InitializeAds)
          .Op("RequestBanner", &T::RequestBanner)
          .Op("RequestCustomBanner", &T::RequestCustomBanner)
          .Op("BannerAdLoaded", &T::BannerAdLoaded)
          .Op("CustomBannerAdLoaded", &T::CustomBannerAdLoaded)
          .Op("RequestInterstitial1", &T::RequestInterstitial1)
          .Op("RequestInterstitial2", &T::RequestInterstitial2)
          .Op("RequestInterstitial3", &T::RequestInterstitial3)
          .Op("CreateAndLoadRewardedAd", &T::CreateAndLoadRewardedAd)
          .Op("LoadAppOpenAd", &T::LoadAppOpenAd)
          .Op("ShowAppOpenAd", &T::ShowAppOpenAd)
          .Op("LoadSecondaryInterstitial", &T::LoadSecondaryInterstitial)
          .Op("LoadSecondaryRewarded", &T::LoadSecondaryRewarded)
          .Op("OnInitializationComplete", &T::OnInitializationComplete)
          .Op("OnSecondaryAdLoaded", &T::OnSecondaryAdLoaded)
          .Op("OnSecondaryShowStart", &T::OnSecondaryShowStart)
          .Op("OnSecondaryShowClick", &T::OnSecondaryShowClick)
          .Op("AdsHandOff", &T::AdsHandOff)
          .Op("NoAdsHandOff", &T::NoAdsHandOff)
          .Field("_consentController", &T::_consentController)
          .Field("PackageName", &T::PackageName)
          .Field("TestMode", &T::TestMode)
          .Field("SecondaryIdAndroid", &T::SecondaryIdAndroid)
          .Field("_gameId", &T::_gameId)
          .Field("RewardedPlacementId", &T::RewardedPlacementId)
          .Field("InterstitialPlacementId", &T::InterstitialPlacementId)
          .Field("_bannerType", &T::_bannerType)
          .Field("_bannerPosition", &T::_bannerPosition)
          .Field("statusOfBanner", &T::statusOfBanner)
          .Field("Primary_Banner", &T::Primary_Banner)
          .Field("_customBannerPosition", &T::_customBannerPosition)
          .Field("statusOfCustomBanner", &T::statusOfCustomBanner)
          .Field("Primary_Custom_Banner", &T::Primary_Custom_Banner)
          .Field("Primary_Interstitial1", &T::Primary_Interstitial1)
          .Field("Primary_Interstitial2", &T::Primary_Interstitial2)
          .Field("Primary_Interstitial3", &T::Primary_Interstitial3)
          .Field("Primary_Rewarded", &T::Primary_Rewarded)
          .Field("AppOpenRequired", &T::AppOpenRequired)
          .Field("PrimaryAppOpen", &T::PrimaryAppOpen)
          .Field("isAdRunning", &T::isAdRunning)
          .Field("isAdClosed", &T::isAdClosed)
          .Field("isAppOpenRunning", &T::isAppOpenRunning)
          .Field("isRewardedAdLoaded", &T::isRewardedAdLoaded)
          .Property("bannerView", [](const T& t) { return Describe(t.bannerView); })
          .Property("customBannerView", [](const T& t) { return Describe(t.customBannerView); })
          .Property("interstitial1", [](const T& t) { return DescribeAd(t.interstitial1); })
          .Property("interstitial2", [](const T& t) { return DescribeAd(t.interstitial2); })
          .Property("interstitial3", [](const T& t) { return DescribeAd(t.interstitial3); })
          .Property("rewardedAd", [](const T& t) { return DescribeAd(t.rewardedAd); })
          .Property("appOpenAd", [](const T& t) { return DescribeAd(t.appOpenAd); })
          .Property("successAction", [](const T& t) { return t.successAction ? "set" : "null"; })
          .Property("failAction", [](const T& t) { return t.failAction ? "set" : "null"; }));
  return info;
}

void VelkoAdsNetwork::LogCaught(const char* where, const std::exception& e) {
  Debug::LogError(std::string(where) + ": " + e.what());
}

// ---------------------------------------------------------------- life

void VelkoAdsNetwork::Awake() {
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  // A later copy removes itself and leaves instance alone, so the first manager keeps its loaded
  // ads and state if the start-up scene is loaded again.
  if (instance && instance != this) {
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  instance = this;
}

void VelkoAdsNetwork::OnDestroy() {
  // Guard holds weak pointers to this token. Dropping it first turns guarded callbacks still on
  // their way into no-ops instead of calls on a destroyed manager.
  alive_.reset();
  // The secondary network was handed this object as a plain pointer, so it is told to forget it.
  // The service is looked up and tested, since it may not exist when the manager goes.
  if (auto* secondary = engine::World::current().FindService<engine::SecondaryAdNetwork>()) secondary->Forget(this);
  // Only the end of the World removes the live manager; never leave a dangling instance.
  if (instance == this) instance = nullptr;
}

void VelkoAdsNetwork::Start() {
  if (instance != this) return;  // a second copy, destroyed at the end of this frame
  if (!_consentController) {
    Debug::LogError("VelkoAdsNetwork: no consent controller is set; the game goes on without ads");
    handOffStarted_ = true;
    StartCoroutine(NoAdsHandOff());
    return;
  }
  // Consent stored earlier lets the networks start without waiting; the consent round still runs
  // afterwards to refresh the status.
  if (_consentController->CanRequestAds()) InitializeAds();
  InitializeAdConsent();
}

void VelkoAdsNetwork::InitializeAdConsent() {
  if (!_consentController) {
    Debug::LogError("VelkoAdsNetwork: no consent controller is set");
    return;
  }
  _consentController->GatherConsent(
      Guard([this](const std::optional<std::string>& error) { OnConsentGathered(error); }));
}

void VelkoAdsNetwork::OnConsentGathered(const std::optional<std::string>& error) {
  if (error) {
    Debug::LogError("Failed to gather consent with error: " + *error);
    engine::PlayerPrefs::SetInt("Consent", 0);
  } else {
    Debug::Log("Ad consent updated.");
  }
  // Asked even after an error: a failed refresh does not by itself rule out ads, since the status
  // held from before may still allow them.
  if (_consentController && _consentController->CanRequestAds()) {
    InitializeAds();
    return;
  }
  if (handOffStarted_) {
    // The ads hand-off already runs and will load the main menu itself.
    Debug::Log("Ad consent no longer allows ads; the running hand-off goes on");
    return;
  }
  // Both hand-offs load the main menu, so this flag records that one has been started and a later
  // consent result does not add another.
  handOffStarted_ = true;
  StartCoroutine(NoAdsHandOff());
}

void VelkoAdsNetwork::InitializeAds() {
  if (adsInitialized_) {
    // A returning player's consent allows ads at start and again at the consent completion:
    // one initialisation and one hand-off are enough, a second would reload the main menu
    // under the player.
    Debug::Log("Ads are already initialised.");
    return;
  }
  // Set before the networks are called, so a callback that arrives during Initialize and leads
  // back here stops at the test above.
  adsInitialized_ = true;
  Debug::Log("Initialising the ad networks.");
  engine::PrimaryAds::SetRaiseAdEventsOnMainLoop(true);
  engine::PrimaryAds::Initialize(Guard([this](const engine::InitializationStatus& s) { InitComplete(s); }));
  _gameId = SecondaryIdAndroid;
  // The manager passes itself as the listener; the outcome comes back through
  // OnInitializationComplete or OnInitializationFailed.
  if (!engine::SecondaryAds::isInitialized() && engine::SecondaryAds::isSupported())
    engine::SecondaryAds::Initialize(_gameId, TestMode, this);
  handOffStarted_ = true;
  // The hand-off does not wait for either network's answer. If one is slow or stays silent, the
  // main menu is still loaded on time.
  StartCoroutine(AdsHandOff());
}

void VelkoAdsNetwork::InitComplete(const engine::InitializationStatus& status) {
  Debug::Log("Primary ad network initialised: " + status.description);
  // The requests are handed to the main loop rather than made directly in the network's callback.
  // The job needs its own Guard, because the manager may be destroyed between this callback and
  // the moment the job runs.
  engine::PrimaryAds::RunOnMainLoop(Guard([this] {
    RequestBanner();
    RequestCustomBanner();
    RequestInterstitial1();
    RequestInterstitial2();
    RequestInterstitial3();
    CreateAndLoadRewardedAd();
    LoadAppOpenAd();
  }));
}

engine::Sequence VelkoAdsNetwork::AdsHandOff() {
  co_await engine::WaitRealtime(kAdsHandOffWait);
  // Shows something only if the load begun in InitComplete has finished by now; otherwise it logs
  // and the menu follows all the same.
  ShowAppOpenAd();
  co_await engine::WaitRealtime(kAfterAppOpenWait);
  engine::SceneManager::LoadScene(kMainMenu);
}

engine::Sequence VelkoAdsNetwork::NoAdsHandOff() {
  co_await engine::WaitRealtime(kNoAdsHandOffWait);
  engine::SceneManager::LoadScene(kMainMenu);
}

void VelkoAdsNetwork::RateUs() {
  engine::AdRequestLog::Record("RateUs");
  // The market scheme is meant for Android's store app rather than a browser; PackageName is
  // appended unchanged.
  engine::Application::OpenURL("market://details?id=" + PackageName);
}

void VelkoAdsNetwork::OnApplicationPause(bool paused) {
  if (instance != this) return;
  // Leaving the game (paused is true) is ignored, and so is a return while isAdRunning is set;
  // such a return keeps isAdClosed for the next one.
  if (!AppOpenRequired || paused || isAdRunning) return;
  // Spends the mark left by a shown ad. With isAdClosed true, the first return sets it to false
  // and shows nothing; the second finds it false and can show the app-open ad.
  if (isAdClosed) {
    isAdClosed = false;
    return;
  }
  // Coming back from the app-open ad itself must not ask for another.
  if (!isAppOpenRunning) ShowAppOpenAd();
}

}  // namespace game
