/*
 * Sends the player to the garage with a request: FreeCoins raises a static flag, which outlives
 * this component, and then loads the "Garage" scene.
 */
#include "menus/free_coins_link.h"

#include "menus/menu_feedback.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/core/static_fields.h"

namespace game {

namespace {
const bool kStaticsRegistered =
    engine::StaticFieldRegistry::Register("FreeCoinsLink.openCoinsOffer", &FreeCoinsLink::openCoinsOffer);
}  // namespace

const engine::ClassInfo& FreeCoinsLink::StaticClass() {
  (void)kStaticsRegistered;
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<FreeCoinsLink>("FreeCoinsLink").Op("FreeCoins", &FreeCoinsLink::FreeCoins));
  return info;
}

void FreeCoinsLink::FreeCoins() {
  MenuFeedback::Full();
  // Raised before the load, so it is already set when the garage's components start.
  openCoinsOffer = true;
  engine::SceneManager::LoadScene("Garage");
}

}  // namespace game
