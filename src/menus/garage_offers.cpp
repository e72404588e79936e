/*
 * Answers the FREE COINS flag once in Start, then switches the garage's l4 and bw objects every
 * frame according to the shown bike and the two ownership keys.
 */
#include "menus/garage_offers.h"

#include "menus/free_coins_link.h"
#include "menus/garagescript.h"
#include "platform/core/game_object.h"
#include "platform/prefs/player_prefs.h"

namespace game {

const engine::ClassInfo& GarageOffers::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<GarageOffers>("GarageOffers").Field("garage", &GarageOffers::garage));
  return info;
}

void GarageOffers::Start() {
  if (!FreeCoinsLink::openCoinsOffer) return;
  // Cleared even when garage is null, so one press opens the panel at most once.
  FreeCoinsLink::openCoinsOffer = false;
  if (garage) garage->watgcbtn();
}

void GarageOffers::Update() {
  if (!garage) return;
  // Either key at 1 ends the offer, as both mean bike 4 is owned.
  const bool offered = garage->ShownBike() == kOfferBike && engine::PlayerPrefs::GetInt("buy400") != 1 &&
                       engine::PlayerPrefs::GetInt("buywatch") != 1;
  for (engine::GameObject* o : {garage->l4, garage->bw})
    if (o) o->SetActive(offered);
}

}  // namespace game
