#pragma once
// What every ad-funded offer shares: whether the device is online, the ad manager to ask,
// whether a request really put an ad on screen, a scene binding that runs when a full-screen
// ad closes (full-screen requests report nothing back), and a line on an offer's panel that
// tells the player, before they commit, whether an ad is ready.
#include <functional>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/ui/ui_event.h"

namespace engine {
class Text;
}

namespace game {

class VelkoAdsNetwork;

namespace ad_offer {
// Reachable by carrier data or by local area network.
bool NetworkReachable();
// The ad manager is made by the start-up scene; a screen opened on its own has none (logged).
VelkoAdsNetwork* Manager(const char* who);
// Runs the request and tells whether it put a full-screen ad on screen. Both networks start
// a show within the request, so a false here means the player will see nothing.
bool StartsFullScreenAd(const std::function<void()>& request);
// Asks for a rewarded ad with the offer's two answers. The ad manager runs fail only when no
// network is started; when a started network shows nothing and reports nothing (no fill),
// fail runs here too, so the player always hears back.
void ShowRewarded(VelkoAdsNetwork& ads, std::function<void()> success, std::function<void()> fail);
}  // namespace ad_offer

// Runs onAdClosed once the full-screen ad a watched request started has closed, and onNoAd
// at once when the request started none. Scenes bind the grant of an offer to onAdClosed.
class AdCloseBinding : public engine::Component {
  ENGINE_COMPONENT(AdCloseBinding)

 public:
  engine::UIEvent<> onAdClosed;
  engine::UIEvent<> onNoAd;

  void Watch(const std::function<void()>& request);
  bool watching() const { return watching_; }

  void Update() override;

 private:
  bool watching_ = false;
};

// Keeps a text on an offer's panel saying whether an ad can be shown right now.
class AdReadyNote : public engine::Component {
  ENGINE_COMPONENT(AdReadyNote)

 public:
  static constexpr const char* kReady = "An ad is ready to watch.";
  static constexpr const char* kNotReady = "No ad is ready right now. Try again in a moment.";
  static constexpr const char* kOffline = "No internet connection.";

  bool rewarded = true;  // the offer shows a rewarded ad; else a full-screen interstitial
  engine::Text* text = nullptr;

  void OnEnable() override;
  void Update() override;

 private:
  void Refresh();
};

}  // namespace game
