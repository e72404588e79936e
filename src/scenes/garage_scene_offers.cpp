// The garage's offers as scene data: the bike offer's grant bound to the close of its
// full-screen ad (and the no-ad panel when none could be shown), a ready note on each offer
// panel, and the component that links FREE COINS and bike 4 to the offers.
#include "menus/ad_offer.h"
#include "menus/garage_offers.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "scenes/offer_panels.h"
#include "scenes/offer_scenes.h"

namespace game {

namespace {
void NoteOn(engine::GameObject* panel, bool rewarded) {
  if (!panel) return;
  engine::Transform* box = panel->transform().Find("Box");
  offer_panels::ReadyNote(box ? *box : panel->transform(), rewarded, {0, -15});
}
}  // namespace

void BuildGarageOffers(garagescript& g) {
  engine::GameObject& controller = g.gameObject();
  auto& bikeAd = controller.AddComponent<AdCloseBinding>();
  bikeAd.onAdClosed.AddOperation(&g, "reward");
  bikeAd.onNoAd.AddOperation(&g, "failedad");
  g.bikeOfferAd = &bikeAd;

  NoteOn(g.watgcpanel, true);
  NoteOn(g.watubpanel, false);

  controller.AddComponent<GarageOffers>().garage = &g;
}

}  // namespace game
