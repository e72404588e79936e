#pragma once
// The garage's side of the offers: opens the watch-for-coins panel when the player came
// through FREE COINS, and shows the watch-an-ad unlock (l4, bw) with the bike it unlocks,
// bike 4, until that bike is owned.
#include "platform/core/class_info.h"
#include "platform/core/component.h"

namespace game {

class garagescript;

class GarageOffers : public engine::Component {
  ENGINE_COMPONENT(GarageOffers)

 public:
  static constexpr int kOfferBike = 4;

  garagescript* garage = nullptr;

  void Start() override;
  void Update() override;
};

}  // namespace game
