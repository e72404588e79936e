#include "menus/loading_screen.h"

#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/ui/graphic.h"
#include "services/ads/velko_ads_network.h"

namespace game {

namespace {
constexpr const char* kMainMenuScene = "0_MainMenu";
constexpr const char* kRaceScene = "4_Gamplay";

// The screen is reached only after the start-up scene made the ad manager. Without one
// (a scene opened on its own) the ad steps are skipped and the screen still moves on.
VelkoAdsNetwork* AdManager() { return VelkoAdsNetwork::instance; }
}  // namespace

const engine::ClassInfo& LoadingScreen::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<LoadingScreen>("LoadingScreen")
                                                      .Field("filling", &LoadingScreen::filling)
                                                      .Field("isOk", &LoadingScreen::isOk)
                                                      .Field("LoadingAD", &LoadingScreen::LoadingAD)
                                                      .Field("Loading", &LoadingScreen::Loading));
  return info;
}

void LoadingScreen::ReportMissing(const char* what) {
  if (reported_.insert(what).second)
    engine::Debug::LogError("LoadingScreen on " + gameObject().name() + ": " + what + " is missing");
}

void LoadingScreen::Start() {
  engine::AudioListener::volume = 0.0f;
  if (VelkoAdsNetwork* ads = AdManager()) {
    ads->HideBanner();
    ads->ShowCustomBanner();
  } else {
    ReportMissing("the ad manager");
  }
}

void LoadingScreen::Update() {
  engine::Time::timeScale = 1.0f;

  const bool online = engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
  engine::GameObject* panel = online ? LoadingAD : Loading;
  if (panel)
    panel->SetActive(true);
  else
    ReportMissing(online ? "LoadingAD" : "Loading");

  // Without the filled image the bar cannot advance, so the screen stays where it is.
  auto* bar = filling ? filling->GetComponent<engine::Image>() : nullptr;
  if (!bar) {
    ReportMissing("the filled image of filling");
    return;
  }
  bar->SetFillAmount(bar->fillAmount() + kFillPerSecond * engine::Time::deltaTime);

  if (bar->fillAmount() >= kHalfWay && !isOk) {
    engine::Debug::Log("AD SHOW");
    isOk = true;
    return;
  }
  if (bar->fillAmount() >= kLeaveAt) Leave();
}

// Repeated on every frame until the scene load takes effect.
void LoadingScreen::Leave() {
  VelkoAdsNetwork* ads = AdManager();
  if (ads) ads->HideCustomBanner();
  if (engine::SceneManager::GetActiveScene().buildIndex == kRaceSceneIndex) {
    engine::AudioListener::volume = 0.0f;
    engine::AudioListener::pause = true;
    if (ads) ads->ShowInterstitial();
    engine::SceneManager::LoadScene(kMainMenuScene);
  } else {
    if (ads) ads->ShowInterstitial();
    engine::SceneManager::LoadScene(kRaceScene);
  }
}

}  // namespace game
