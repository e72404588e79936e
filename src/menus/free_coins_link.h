#pragma once
// The main menu's FREE COINS button: it opens the garage with the watch-for-coins offer
// already on screen (GarageOffers reads the flag when the garage starts).
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class FreeCoinsLink : public engine::Component {
  ENGINE_COMPONENT(FreeCoinsLink)

 public:
  // Set by FreeCoins, cleared by the garage that opens the offer.
  static inline bool openCoinsOffer = false;

  void FreeCoins();
};

}  // namespace game
