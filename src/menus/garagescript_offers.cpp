// The garage's watch-an-ad offers: 50 coins for a rewarded ad, and the bike offer behind a
// full-screen ad.
#include "core/saved_prefs.h"
#include "menus/ad_offer.h"
#include "menus/garage_feedback.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/prefs/player_prefs.h"
#include "services/ads/velko_ads_network.h"

namespace game {

namespace {
bool Reachable() { return ad_offer::NetworkReachable(); }
VelkoAdsNetwork* AdManager() { return ad_offer::Manager("garagescript"); }
}  // namespace

// Opens the coin offer only; no ad is asked for until watgcyes().
void garagescript::watgcbtn() {
  garage_feedback::Full();
  SetShown(watgcpanel, "watgcpanel", true);
}

void garagescript::watgcno() {
  garage_feedback::Full();
  SetShown(watgcpanel, "watgcpanel", false);
}

// Offline, the no-internet notice is shown and no ad is requested. A null ad manager takes the
// same path as a failed ad, and coins are paid only by way of the first callback.
void garagescript::watgcyes() {
  garage_feedback::Full();
  if (!Reachable()) {
    SetShown(nointernetconnected, "nointernetconnected", true);
    return;
  }
  engine::Time::timeScale = 1.0f;
  VelkoAdsNetwork* ads = AdManager();
  if (!ads) {
    failedad();
    return;
  }
  // The callbacks may come after this garage was unloaded; they then do nothing.
  std::weak_ptr<bool> alive = alive_;
  // Both callbacks capture this as a raw pointer, so the weak_ptr must be locked and its flag
  // tested before a member is touched. An expired pointer and a false flag both stop the call.
  ad_offer::ShowRewarded(
      *ads,
      [this, alive] {
        if (auto a = alive.lock(); a && *a) rewarding();
      },
      [this, alive] {
        if (auto a = alive.lock(); a && *a) failedad();
      });
}

void garagescript::rewarding() {
  SetShown(watgcpanel, "watgcpanel", false);
  StartCoroutine(GrantOfferCoins());
}

// Each run adds kOfferCoins once, after the current frame has ended, so every call of rewarding()
// pays separately.
engine::Sequence garagescript::GrantOfferCoins() {
  co_await engine::EndOfFrame();
  SetShown(watgcpanel, "watgcpanel", false);
  SavedRules::AddCoins(kOfferCoins);
}

// Leaves watgcpanel as it was, so the player can try the offer again after closing the notice.
void garagescript::failedad() { SetShown(noadavailable, "noadavailable", true); }
void garagescript::noad() { SetShown(noadavailable, "noadavailable", false); }
void garagescript::nointernetok() { SetShown(nointernetconnected, "nointernetconnected", false); }

void garagescript::watubbtn() {
  garage_feedback::Full();
  SetShown(watubpanel, "watubpanel", true);
}

void garagescript::watubno() {
  garage_feedback::Full();
  SetShown(watubpanel, "watubpanel", false);
}

void garagescript::watubyes() {
  if (!Reachable()) {
    SetShown(nointernetconnected, "nointernetconnected", true);
    return;
  }
  engine::Time::timeScale = 1.0f;
  VelkoAdsNetwork* ads = AdManager();
  // The lambda tests ads when it runs, so a null manager can be passed along and simply shows
  // nothing.
  auto request = [ads] {
    if (ads) ads->ShowInterstitial();
  };
  // The scene binds reward to the close of the ad; with no ad on screen nothing is granted.
  if (bikeOfferAd)
    bikeOfferAd->Watch(request);
  else
    request();
}

void garagescript::reward() {
  SetShown(watubpanel, "watubpanel", false);
  StartCoroutine(GrantOfferBike());
}

// Only the "buywatch" value goes to the prefs; the other changes act on objects of the loaded
// scene.
engine::Sequence garagescript::GrantOfferBike() {
  co_await engine::EndOfFrame();
  SetShown(watubpanel, "watubpanel", false);
  SetShown(l4, "l4", false);
  SetShown(bw, "bw", false);
  engine::PlayerPrefs::SetInt("buywatch", 1);
}

}  // namespace game
