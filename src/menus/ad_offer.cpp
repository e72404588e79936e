/*
 * Full-screen requests are judged by comparing the presenter's count of shown ads before and after
 * the call. ShowRewarded uses the result to decide whether it must run fail itself, and
 * AdCloseBinding to choose between waiting for the close and answering onNoAd at once. AdReadyNote
 * requests nothing; it rewrites its text each frame from the current network and ad state.
 */
#include "menus/ad_offer.h"

#include <memory>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/device/application.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/ui/graphic.h"
#include "services/ads/velko_ads_network.h"

namespace game {

namespace ad_offer {

bool NetworkReachable() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

VelkoAdsNetwork* Manager(const char* who) {
  if (!VelkoAdsNetwork::instance) engine::Debug::LogError(std::string(who) + ": no ad manager to ask for an ad");
  return VelkoAdsNetwork::instance;
}

bool StartsFullScreenAd(const std::function<void()>& request) {
  auto& screen = engine::FullScreenAdPresenter::Instance();
  // A count tells more than asking whether an ad is showing: one already open does not pass for a
  // new one, and one that opens and closes within the request still counts. An empty request gives
  // false.
  const int before = screen.shownCount();
  if (request) request();
  return screen.shownCount() > before;
}

void ShowRewarded(VelkoAdsNetwork& ads, std::function<void()> success, std::function<void()> fail) {
  // The ad manager keeps the fail answer for a later request, so the flag outlives this call.
  auto failed = std::make_shared<bool>(false);
  const bool shown = StartsFullScreenAd([&] {
    // The callback copies fail, since the check after the request still needs it; success is not
    // used again and can be moved.
    ads.ShowRewardedAd(std::move(success), [fail, failed] {
      *failed = true;
      if (fail) fail();
    });
  });
  // The flag stops a second answer when the ad manager has already run fail during the request.
  if (!shown && !*failed && fail) fail();
}

}  // namespace ad_offer

const engine::ClassInfo& AdCloseBinding::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<AdCloseBinding>("AdCloseBinding")
                    .Property("watching", [](const AdCloseBinding& b) { return b.watching() ? "true" : "false"; }));
  return info;
}

void AdCloseBinding::Watch(const std::function<void()>& request) {
  if (ad_offer::StartsFullScreenAd(request)) {
    watching_ = true;
    return;
  }
  // A request that starts no ad also ends any earlier watch, so onAdClosed will not follow from
  // it.
  watching_ = false;
  onNoAd.Invoke();
}

void AdCloseBinding::Update() {
  if (!watching_ || engine::FullScreenAdPresenter::Instance().showing()) return;
  // Cleared before the event runs, so a handler that calls Watch again keeps its new watch.
  watching_ = false;
  onAdClosed.Invoke();
}

const engine::ClassInfo& AdReadyNote::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<AdReadyNote>("AdReadyNote")
                                                      .Field("rewarded", &AdReadyNote::rewarded)
                                                      .Field("text", &AdReadyNote::text));
  return info;
}

void AdReadyNote::OnEnable() { Refresh(); }
void AdReadyNote::Update() { Refresh(); }

void AdReadyNote::Refresh() {
  if (!text) return;
  // This default also stands when there is no ad manager or another ad is on screen. Being offline
  // is tested first and wins over whatever the networks report.
  const char* line = kNotReady;
  if (!ad_offer::NetworkReachable())
    line = kOffline;
  // While another full-screen ad is on screen a show would fail, so none is ready.
  else if (VelkoAdsNetwork* ads = VelkoAdsNetwork::instance;
           ads && !engine::FullScreenAdPresenter::Instance().showing() &&
           (rewarded ? ads->RewardedAdReady() : ads->InterstitialReady()))
    line = kReady;
  text->text = line;
}

}  // namespace game
