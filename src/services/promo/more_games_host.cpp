/*
 * Ties one scene's more-games widgets to the live ServerIconAD. Awake hands them over, OnDestroy
 * withdraws them, and the button operations in between are forwarded. Everything goes through
 * serverAdInstance, and while that is null each of these calls does nothing.
 */
#include "services/promo/more_games_host.h"

#include "services/promo/server_icon_ad.h"

namespace game {

const engine::ClassInfo& MoreGamesHost::StaticClass() {
  static const engine::ClassInfo info =
      std::move(engine::ClassInfo::Of<MoreGamesHost>("MoreGamesHost")
                    .Op("MoreGamesClicked", &MoreGamesHost::MoreGamesClicked)
                    .Op("CancelMoreGames", &MoreGamesHost::CancelMoreGames)
                    .Op("ShowAdsPanel", &MoreGamesHost::ShowAdsPanel)
                    .Op("HideAdsPanel", &MoreGamesHost::HideAdsPanel)
                    .Field("AdsPanel", &MoreGamesHost::AdsPanel)
                    .Field("iconsPlacements", &MoreGamesHost::iconsPlacements)
                    .Field("moreGamesButton", &MoreGamesHost::moreGamesButton));
  return info;
}

// The live ServerIconAD copies this host's pointers here, so the fields must be filled in before
// Awake runs.
void MoreGamesHost::Awake() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->Adopt(*this);
}

// Withdraws the pointers before the host is gone; otherwise the ServerIconAD, which outlives the
// scene, would keep using destroyed objects.
void MoreGamesHost::OnDestroy() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->Release(*this);
}

void MoreGamesHost::MoreGamesClicked() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->MoreGamesClicked();
}
void MoreGamesHost::CancelMoreGames() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->CancelMoreGames();
}
void MoreGamesHost::ShowAdsPanel() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->ShowAdsPanel();
}
void MoreGamesHost::HideAdsPanel() {
  if (ServerIconAD::serverAdInstance) ServerIconAD::serverAdInstance->HideAdsPanel();
}

}  // namespace game
