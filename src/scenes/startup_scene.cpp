#include "scenes/startup_scene.h"

#include "menus/splash_progress.h"
#include "platform/core/game_object.h"
#include "platform/device/application.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "services/ads/ad_consent_controller.h"
#include "services/ads/velko_ads_network.h"
#include "services/analytics/analytics_start_script.h"

namespace game {

namespace {
// The secondary network's game id of this app (scene data); test mode until release.
constexpr const char* kSecondaryGameId = "5512345";

// What shows while the ad networks start: the title and a bar that fills over the wait.
void BuildSplash() {
  auto& camera = engine::GameObject::Create("Main Camera").AddComponent<engine::Camera>();
  camera.clearFlags = engine::CameraClearFlags::SolidColor;
  camera.backgroundColor = menu_parts::kBackdrop;
  engine::Canvas& canvas = engine::ui::CreateCanvas("SplashCanvas");
  engine::Transform& c = canvas.transform();
  engine::ui::CreateLabel("Title", c, "BIKE RACE", {0, 90}, {900, 160}, 120, menu_parts::kAccent);
  engine::ui::CreateLabel("Tagline", c, "Ride. Kick. Win.", {0, -10}, {700, 50}, 32, engine::Color{0.8f, 0.85f, 0.95f, 1});
  engine::Image& track = engine::ui::CreateImage("ProgressTrack", c, {0, -120}, {520, 18}, {0.18f, 0.2f, 0.28f, 1});
  track.raycastTarget = false;
  engine::Image& fill = engine::ui::CreateImage("ProgressFill", track.transform(), {0, 0}, {520, 18}, menu_parts::kAccent);
  fill.raycastTarget = false;
  engine::Text& caption =
      engine::ui::CreateLabel("ProgressText", c, "Loading", {0, -165}, {400, 40}, 26, engine::Color{0.8f, 0.85f, 0.95f, 1});
  auto& progress = canvas.gameObject().AddComponent<SplashProgress>();
  progress.fill = &fill;
  progress.caption = &caption;
}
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
  BuildSplash();
}

}  // namespace game
