/*
 * Keeps a placement's picture and button disabled until its feed entry has an icon, then shows
 * them. Start hides both and launches Waiting, which polls the live ServerIconAD and hands over to
 * ShowAdIcon. ShowAdIcon can also be called directly, and falls back to polling if the entry is
 * not ready.
 */
#include "services/promo/ts_icon_ads.h"

#include "platform/core/game_object.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "services/promo/server_icon_ad.h"

namespace game {

const engine::ClassInfo& TSIconAds::StaticClass() {
  static const engine::ClassInfo info = std::move(engine::ClassInfo::Of<TSIconAds>("TSIconAds")
                                                      .Op("ShowAdIcon", &TSIconAds::ShowAdIcon)
                                                      .Op("onclick", &TSIconAds::onclick)
                                                      .Field("indexOfAd", &TSIconAds::indexOfAd)
                                                      .Field("showingAd", &TSIconAds::showingAd));
  return info;
}

namespace {
// Null without a live server or for an index outside the feed: with 3 entries, 3 gives null. The
// pointer goes into the fetchedAds vector, so use it at once and don't store it.
const IconAd* Entry(int32_t index) {
  ServerIconAD* server = ServerIconAD::serverAdInstance;
  if (!server || index < 0 || static_cast<size_t>(index) >= server->fetchedAds.size()) return nullptr;
  return &server->fetchedAds[static_cast<size_t>(index)];
}
}  // namespace

void TSIconAds::Start() {
  if (auto* image = gameObject().GetComponent<engine::Image>()) image->SetEnabled(false);
  if (auto* button = gameObject().GetComponent<engine::Button>()) button->SetEnabled(false);
  StartCoroutine(Waiting());
}

engine::Sequence TSIconAds::Waiting() {
  for (;;) {
    ServerIconAD* server = ServerIconAD::serverAdInstance;
    co_await engine::Wait(static_cast<float>(server ? server->waitTime : 1));
    // Looked up again because the instance may have gone or changed during the wait.
    server = ServerIconAD::serverAdInstance;
    if (!server || !server->adsFetched) continue;
    // The feed is in, so a missing or inactive entry ends the polling and the placement stays
    // hidden; an active one still lacking its icon loops on.
    if (indexOfAd < 0 || static_cast<size_t>(indexOfAd) >= server->fetchedAds.size()) co_return;
    const IconAd& ad = server->fetchedAds[static_cast<size_t>(indexOfAd)];
    if (!ad.active) co_return;
    if (ad.ready) {
      ShowAdIcon();
      co_return;
    }
  }
}

void TSIconAds::ShowAdIcon() {
  const IconAd* ad = Entry(indexOfAd);
  if (!ad || !ad->ready) {
    StartCoroutine(Waiting());
    return;
  }
  auto* image = gameObject().GetComponent<engine::Image>();
  auto* button = gameObject().GetComponent<engine::Button>();
  if (image) {
    image->sprite = ad->spriteRunTime;
    image->color = engine::Color::white();  // the icon in its own colours, whatever tint the button had
  }
  // Called again, it only refreshes the picture: one tap opens one page.
  if (!showingAd && button) button->onClick.AddListener([this] { onclick(); });
  // Set after the listener test: any earlier and the first call would attach no listener.
  showingAd = true;
  if (image) image->SetEnabled(true);
  if (button) button->SetEnabled(true);
}

void TSIconAds::onclick() {
  if (!showingAd) return;
  if (const IconAd* ad = Entry(indexOfAd)) ad->CallIcon();
}

}  // namespace game
