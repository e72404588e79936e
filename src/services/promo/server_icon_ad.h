#pragma once
// The cross-promotion feed and the more-games panel. One ServerIconAD lives for the whole run
// (later copies remove themselves): it downloads the feed once, keeps the entries that may be
// shown, downloads their icons, and reveals one icon placement per entry. The panel, its
// placements and the button that opens it belong to the menu scene that shows them: that
// scene's MoreGamesHost lends them to the live ServerIconAD while the scene is loaded.
//
// The feed is retried while the device is offline and after a failed answer, waiting 1, 2,
// ... 10 seconds of game time and then every 10 s, so a failing server is never hammered.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/class_info.h"
#include "platform/core/component.h"
#include "platform/core/sequence.h"
#include "services/promo/icon_ad.h"

namespace engine {
class GameObject;
}

namespace game {

class MoreGamesHost;

class ServerIconAD : public engine::Component {
  ENGINE_COMPONENT(ServerIconAD)

 public:
  static ServerIconAD* serverAdInstance;

  // The feed's address; empty: the configured feed (promo_feed_address.h).
  std::string fetchURL;
  std::vector<IconAd> fetchedAds;
  bool adsFetched = false;
  int32_t waitTime = 1;
  engine::GameObject* AdsPanel = nullptr;
  std::vector<engine::GameObject*> iconsPlacements;
  engine::GameObject* moreGamesButton = nullptr;
  float lastEscape = 0;

  // At most this many icons are downloaded, however long the feed, and an icon larger than
  // kMaxIconSide on a side is refused: what a feed can make the game hold stays bounded.
  static constexpr size_t kMaxIconDownloads = 16;
  static constexpr int kMaxIconSide = 1024;
  static constexpr int32_t kMaxWaitTime = 10;

  void MoreGamesClicked();
  void CancelMoreGames();
  void ShowAdsPanel();
  void HideAdsPanel();
  void ShowAdIcon(int index);
  void SwitchScene();

  // The scene objects of a menu that shows the panel (MoreGamesHost calls these).
  void Adopt(MoreGamesHost& host);
  void Release(MoreGamesHost& host);
  bool hasPanelScene() const { return host_ != nullptr; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Sequence FetchFeed();
  engine::Sequence DownloadIcon(int index);
  void ProcessFeed(const std::string& text);
  void RevealPlacements();
  void GrowWait();

  bool duplicate_ = false;
  MoreGamesHost* host_ = nullptr;
  // Build indexes of the scenes that have shown the panel this run: the back key switches
  // only between such scenes, never into one (the start-up scene) that would strand the player.
  std::vector<int> panelScenes_;
};

}  // namespace game
