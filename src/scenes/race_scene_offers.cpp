// The race scene's offers: the skip offer's WATCH AD button, its skip bound to the close of
// the full-screen ad (with a no-ad panel when none could be shown) and its ready note; and
// the rate-us prompt with its RATE and LATER buttons.
#include "menus/ad_offer.h"
#include "menus/rate_us_script.h"
#include "menus/rewarded_script.h"
#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "scenes/menu_scene_parts.h"
#include "scenes/offer_panels.h"
#include "scenes/offer_scenes.h"
#include "scenes/race_scene_parts.h"

namespace game {

using engine::GameObject;

namespace {
// Ties a button to an operation by name, so the text has to match the one the target knows. A null
// panel, a child that is not found or one without a Button leaves the link out without a message.
void BindChild(GameObject* panel, const char* child, engine::Component& target, const char* operation) {
  if (!panel) return;
  if (engine::Transform* t = panel->transform().Find(child))
    if (auto* button = t->gameObject().GetComponent<engine::Button>()) button->onClick.AddOperation(&target, operation);
}

// Needs the panels and canvas to be in `parts` already; one that is null only loses its own links,
// and the script is still created.
void SkipOffer(RaceSceneParts& parts) {
  GameObject& holder = GameObject::Create("RewardedScript");
  auto& offer = holder.AddComponent<RewardedScript>();
  offer.WatchAdPanelSKIP = parts.skipOffer;
  offer.NoNetPanelSKIP = parts.noNetPanel;
  BindChild(parts.skipOffer, "WatchAd", offer, "watchadyesskiplevel");
  if (parts.skipOffer) offer_panels::ReadyNote(parts.skipOffer->transform(), false, {0, 110});

  // The ad's outcome comes back through this component: closing it leads to skipComplete, no ad to
  // NoAdSkip. It sits on the offer's own object, so the two share one lifetime.
  auto& skipAd = holder.AddComponent<AdCloseBinding>();
  skipAd.onAdClosed.AddOperation(&offer, "skipComplete");
  skipAd.onNoAd.AddOperation(&offer, "NoAdSkip");
  offer.skipOfferAd = &skipAd;

  // Without a canvas there is nowhere to put the no-ad panel, so NoAdPanelSKIP keeps its initial
  // value.
  if (!parts.canvas) return;
  GameObject& none = menu_parts::Panel("NoAdPanelSKIP", *parts.canvas, "NO AD AVAILABLE");
  engine::ui::CreateLabel("Message", none.transform(), "No ad could be shown right now. Try again in a moment.", {0, 60},
                          {1000, 60}, 32);
  menu_parts::Bound(&offer, "OK", none.transform(), "OK", "CloseNoAdPanelSKIP", {0, -80}, {280, 72});
  none.SetActive(false);
  offer.NoAdPanelSKIP = &none;
}

void RateUsPrompt(RaceSceneParts& parts) {
  auto& prompt = GameObject::Create("RateUsScript").AddComponent<RateUsScript>();
  prompt.rateUsPopUp = parts.rateUsPopup;
  if (!parts.rateUsPopup) return;
  // The popup's "Shade" child supplies the image for blackTexture; without that child the field is
  // left untouched.
  if (engine::Transform* shade = parts.rateUsPopup->transform().Find("Shade"))
    prompt.blackTexture = shade->gameObject().GetComponent<engine::Image>();
  BindChild(parts.rateUsPopup, "Rate", prompt, "rateUsButton");
  BindChild(parts.rateUsPopup, "Later", prompt, "WillRateUsLaterButton");
}
}  // namespace

void AttachRaceOffers(RaceSceneParts& parts) {
  SkipOffer(parts);
  RateUsPrompt(parts);
}

}  // namespace game
