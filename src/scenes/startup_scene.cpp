#include "scenes/startup_scene.h"

#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "services/ads/ad_consent_controller.h"
#include "services/ads/velko_ads_network.h"
#include "services/analytics/analytics_start_script.h"

namespace game {

namespace {
// The secondary network's game id of this app (scene data); test mode until release.
constexpr const char* kSecondaryGameId = "5512345";
}  // namespace

void BuildStartupScene(engine::Scene&) {
  // The consent controller sits on the manager's own object: the manager asks it again when
  // consent completes, and both must outlive the start-up scene.
  auto& adsObject = engine::GameObject::Create("VelkoAdsNetwork");
  auto& consent = adsObject.AddComponent<AdConsentController>();
  auto& ads = adsObject.AddComponent<VelkoAdsNetwork>();
  ads._consentController = &consent;
  ads.PackageName = engine::Application::identifier();
  ads.SecondaryIdAndroid = kSecondaryGameId;
  ads.TestMode = true;
  // The medium rectangle belongs to the pause, result and loading panels, which ask for it.
  ads.statusOfCustomBanner = BannerStatus::Hide;

  engine::GameObject::Create("AnalyticsStart").AddComponent<AnalyticsStartScript>();
}

}  // namespace game
