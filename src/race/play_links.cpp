/*
 * Forwards the race's requests to the ad manager, the race timer and the rivals' drivers, checking
 * on every call that the receiver exists. Nothing is queued: a request made without its receiver
 * is lost, not repeated later. The two rival functions also return false in that case, so setup
 * can stop at the first rival it cannot prepare.
 */
#include "race/play_links.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/vehicles/ai_vehicle_controller.h"
#include "race/time_count.h"
#include "services/ads/velko_ads_network.h"

namespace game::play_links {

namespace {
// Taking a pointer to the member function lets one null check serve all four requests; the name is
// used only in the log text.
void Request(void (VelkoAdsNetwork::*request)(), const char* name) {
  if (!VelkoAdsNetwork::instance) {
    engine::Debug::LogWarning(std::string("No ad manager in this run: ") + name + " dropped");
    return;
  }
  (VelkoAdsNetwork::instance->*request)();
}
}  // namespace

void ShowInterstitial() { Request(&VelkoAdsNetwork::ShowInterstitial, "ShowInterstitial"); }
void ShowSecondaryInterstitial() { Request(&VelkoAdsNetwork::ShowSecondaryInterstitial, "ShowSecondaryInterstitial"); }
void ShowCustomBanner() { Request(&VelkoAdsNetwork::ShowCustomBanner, "ShowCustomBanner"); }
void HideCustomBanner() { Request(&VelkoAdsNetwork::HideCustomBanner, "HideCustomBanner"); }
void HideBannerIfPresent() {
  if (VelkoAdsNetwork::instance) VelkoAdsNetwork::instance->HideBanner();
}

void SetRaceTimerRunning(bool running) {
  if (!TimeCount::instance) {
    engine::Debug::LogError("play: the race scene has no running TimeCount");
    return;
  }
  TimeCount::instance->timerIsRunning = running;
}

namespace {
engine::AIVehicleController* RivalDriver(engine::GameObject& rival) {
  auto* ai = rival.GetComponent<engine::AIVehicleController>();
  if (!ai) engine::Debug::LogError("play: rival " + rival.name() + " has no AIVehicleController");
  return ai;
}
}  // namespace

bool SetRivalRoute(engine::GameObject& rival, engine::GameObject& route) {
  auto* ai = RivalDriver(rival);
  if (!ai) return false;
  // The driver gets the address only, so the route object must outlive its use.
  ai->route = &route;
  return true;
}

bool LetRivalDrive(engine::GameObject& rival, float topSpeed) {
  auto* ai = RivalDriver(rival);
  if (!ai) return false;
  ai->mayDrive = true;
  ai->topSpeed = topSpeed;
  return true;
}

}  // namespace game::play_links
