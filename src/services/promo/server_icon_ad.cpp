/*
 * Fetches the promotion feed, keeps the entries worth showing, downloads their icons and drives
 * the panel of the menu scene that is loaded. Awake makes one instance live across scenes and
 * starts FetchFeed, which retries until an answer can go to ProcessFeed; that fills fetchedAds and
 * starts the downloads. Menu scenes come and go through Adopt and Release, so feed and panel may
 * arrive in either order, and both sides call RevealPlacements. Downloads find their entry by
 * index, so fetchedAds must not be reordered once they have begun.
 */
#include "services/promo/server_icon_ad.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/device/application.h"
#include "platform/input/input.h"
#include "platform/net/web_request.h"
#include "platform/physics/box_collider.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"
#include "services/promo/icon_feed.h"
#include "services/promo/more_games_host.h"
#include "services/promo/promo_feed_address.h"

namespace game {

using engine::Debug;

namespace {
// Feed text goes to the log as it came, but with control bytes written as \xNN: a feed
// cannot start a log line of its own or send escape sequences to the terminal.
std::string Loggable(std::string_view text) {
  static const char* kHex = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (unsigned char c : text) {
    // A newline comes out as the four characters \x0a. Bytes from 0x80 up pass unchanged, which
    // keeps UTF-8 text readable.
    if (c >= 0x20 && c != 0x7f) {
      out += static_cast<char>(c);
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}
}  // namespace

ServerIconAD* ServerIconAD::serverAdInstance = nullptr;

const engine::ClassInfo& ServerIconAD::StaticClass() {
  static const engine::ClassInfo info = std::move(
      engine::ClassInfo::Of<ServerIconAD>("ServerIconAD")
          .Op("MoreGamesClicked", &ServerIconAD::MoreGamesClicked)
          .Op("CancelMoreGames", &ServerIconAD::CancelMoreGames)
          .Op("ShowAdsPanel", &ServerIconAD::ShowAdsPanel)
          .Op("HideAdsPanel", &ServerIconAD::HideAdsPanel)
          .Op("ShowAdIcon", &ServerIconAD::ShowAdIcon)
          .Op("SwitchScene", &ServerIconAD::SwitchScene)
          .Field("fetchURL", &ServerIconAD::fetchURL)
          .Field("adsFetched", &ServerIconAD::adsFetched)
          .Field("waitTime", &ServerIconAD::waitTime)
          .Field("AdsPanel", &ServerIconAD::AdsPanel)
          .Field("iconsPlacements", &ServerIconAD::iconsPlacements)
          .Field("moreGamesButton", &ServerIconAD::moreGamesButton)
          .Field("lastEscape", &ServerIconAD::lastEscape)
          .Property("fetchedAds", [](const ServerIconAD& s) { return std::to_string(s.fetchedAds.size()); }));
  return info;
}

void ServerIconAD::Awake() {
  if (serverAdInstance && serverAdInstance != this) {
    // A menu loaded again brings its own copy; the live one keeps the feed it has.
    duplicate_ = true;
    engine::GameObject::Destroy(&gameObject());
    return;
  }
  // From here on this object survives scene changes, and MoreGamesHost components reach it through
  // the static pointer.
  serverAdInstance = this;
  engine::GameObject::DontDestroyOnLoad(&gameObject());
  for (engine::GameObject* placement : iconsPlacements)
    if (placement) placement->SetActive(false);
  // An address already set on the component wins; PromoFeedAddress is consulted just for an empty
  // one.
  if (fetchURL.empty()) fetchURL = PromoFeedAddress();
  StartCoroutine(FetchFeed());
}

void ServerIconAD::OnDestroy() {
  // A duplicate's destruction must leave the pointer to the live instance alone.
  if (serverAdInstance == this && !duplicate_) serverAdInstance = nullptr;
}

// Lengthens the wait by one second per failed attempt: starting from 3, the waits are 3, 4, 5 and
// so on up to kMaxWaitTime.
void ServerIconAD::GrowWait() {
  if (waitTime < kMaxWaitTime) ++waitTime;
}

// Runs as a coroutine until one answer has been handed to ProcessFeed. While the device is offline
// it waits without sending a request.
engine::Sequence ServerIconAD::FetchFeed() {
  for (;;) {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
      co_await engine::Wait(static_cast<float>(waitTime));
      GrowWait();
      continue;
    }
    engine::WebRequest request = engine::WebRequest::Get(fetchURL);
    co_await request.Send();
    Debug::Log("Promotion feed answer: " + std::to_string(request.responseCode()));
    // The status must be exactly 200, so an answer such as 204 is retried as well.
    if (request.result() != engine::WebResult::Success || request.responseCode() != 200) {
      Debug::Log("webRequest.isNetworkError");
      const std::string why = request.error().empty() ? "HTTP status " + std::to_string(request.responseCode())
                                                      : request.error();
      Debug::LogError("Promotion feed not fetched from " + Loggable(fetchURL) + ": " + Loggable(why) + "; retrying in " +
                      std::to_string(waitTime) + " s");
      // The same growing wait as offline: a failing server is asked again, but never in a tight loop.
      co_await engine::Wait(static_cast<float>(waitTime));
      // Grown after the wait, so the delay just logged is the one that was used.
      GrowWait();
      continue;
    }
    ProcessFeed(request.text());
    co_return;
  }
}

void ServerIconAD::ProcessFeed(const std::string& text) {
  // The pieces are views into text, so text must stay alive and unchanged while read is in use.
  const IconFeedRead read = ReadIconFeed(text);
  Debug::Log(Loggable(text));
  // The last piece is whatever follows the final "}", so this is the number of closing braces. It
  // cannot underflow, since pieces is not empty.
  Debug::Log(std::to_string(read.pieces.size() - 1));
  // Logs the pieces that were read plus the one that failed, if any. With five closing braces and
  // the third piece unreadable, entries holds two and pieces 0 to 2 are logged.
  for (size_t i = 0; i + 1 < read.pieces.size() && i < read.entries.size() + 1; ++i) Debug::Log(Loggable(read.pieces[i]));
  for (const IconAd& ad : read.entries) fetchedAds.push_back(ad);
  if (!read.complete) {
    // What was read stays as it is; nothing is shown and the feed is not asked for again.
    Debug::LogError("Promotion feed not usable: " + Loggable(read.error));
    return;
  }
  // Must come before the downloads start: erasing entries later would shift the indexes given to
  // DownloadIcon.
  KeepShowableEntries(fetchedAds, engine::Application::identifier());
  for (size_t i = 0; i < fetchedAds.size(); ++i) {
    Debug::Log("fetched " + std::to_string(i));
    if (i < kMaxIconDownloads) StartCoroutine(DownloadIcon(static_cast<int>(i)));
  }
  if (fetchedAds.size() > kMaxIconDownloads)
    Debug::LogWarning("Promotion feed lists " + std::to_string(fetchedAds.size()) + " apps; icons are fetched for the first " +
                      std::to_string(kMaxIconDownloads));
  Debug::Log(Loggable(text));
  // Set before the call below, because RevealPlacements returns at once while it is false.
  adsFetched = true;
  RevealPlacements();
}

// Shows as many placements as there are entries: three entries and five placements reveal the
// first three. The others stay as Awake or Adopt left them, hidden. It is called when the feed
// arrives and when a host is adopted, whichever comes last having the effect.
void ServerIconAD::RevealPlacements() {
  if (!adsFetched) return;
  const size_t n = std::min(fetchedAds.size(), iconsPlacements.size());
  for (size_t i = 0; i < n; ++i)
    if (iconsPlacements[i]) iconsPlacements[i]->SetActive(true);
  if (fetchedAds.empty() && AdsPanel) AdsPanel->SetActive(false);
}

engine::Sequence ServerIconAD::DownloadIcon(int index) {
  engine::WebRequest request = engine::WebRequest::GetTexture(fetchedAds[static_cast<size_t>(index)].image_link);
  co_await request.Send();
  // The list may have changed while the request was pending, so the index is checked again and the
  // reference to the entry is taken after the wait, not before it.
  if (static_cast<size_t>(index) >= fetchedAds.size()) co_return;
  IconAd& ad = fetchedAds[static_cast<size_t>(index)];
  if (request.result() != engine::WebResult::Success) {
    Debug::Log("www.isNetworkError || www.isHttpError");
    Debug::LogError("Promotion icon " + std::to_string(index) + " not fetched from " + Loggable(ad.image_link) + ": " + Loggable(request.error()));
    co_return;
  }
  const engine::DecodedImage& image = request.texture();
  // Checked before the texture is created, so an oversized image takes up no texture.
  if (image.width > kMaxIconSide || image.height > kMaxIconSide) {
    Debug::LogError("Promotion icon " + std::to_string(index) + " is " + std::to_string(image.width) + "x" +
                    std::to_string(image.height) + " pixels, over the " + std::to_string(kMaxIconSide) + " limit: " + Loggable(ad.image_link));
    co_return;
  }
  auto texture = engine::Texture2D::Create(image.width, image.height);
  if (!texture->LoadImage(image.width, image.height, image.pixels)) {
    Debug::LogError("Promotion icon " + std::to_string(index) + " could not be made a texture: " + Loggable(ad.image_link));
    co_return;
  }
  texture->Apply();
  // The sprite covers the whole image at 100 pixels per unit, so an image 200 pixels wide is 2
  // world units wide.
  auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(image.width), static_cast<float>(image.height)),
                                       {0.5f, 0.5f}, 100.0f);
  if (!sprite) co_return;
  // The entry is touched only after every step has succeeded, with ready set last. A failed
  // download leaves it not ready, and ShowAdIcon then ignores it.
  ad.myTexture = std::move(texture);
  ad.spriteRunTime = std::move(sprite);
  ad.ready = true;
}

// Opens the panel and hides its button when there are entries to show. With none, the panel is
// closed and the button is left as it is.
void ServerIconAD::MoreGamesClicked() {
  if (!fetchedAds.empty()) {
    if (AdsPanel) AdsPanel->SetActive(true);
    if (moreGamesButton) moreGamesButton->SetActive(false);
  } else if (AdsPanel) {
    AdsPanel->SetActive(false);
  }
}

// Undoes MoreGamesClicked: the panel goes away and the button that opens it returns.
void ServerIconAD::CancelMoreGames() {
  if (AdsPanel) AdsPanel->SetActive(false);
  if (moreGamesButton) moreGamesButton->SetActive(true);
}

// Unlike MoreGamesClicked, this neither checks for entries nor touches the button.
void ServerIconAD::ShowAdsPanel() {
  if (AdsPanel) AdsPanel->SetActive(true);
}

void ServerIconAD::HideAdsPanel() {
  if (AdsPanel) AdsPanel->SetActive(false);
}

// Puts a downloaded icon on this object itself, not on a placement. An index out of range or an
// icon that is not ready changes nothing.
void ServerIconAD::ShowAdIcon(int index) {
  if (index < 0 || static_cast<size_t>(index) >= fetchedAds.size()) return;
  const IconAd& ad = fetchedAds[static_cast<size_t>(index)];
  if (!ad.ready || !ad.spriteRunTime) return;
  auto* image = gameObject().GetComponent<engine::Image>();
  if (!image) image = &gameObject().AddComponent<engine::Image>();
  image->sprite = ad.spriteRunTime;
  // One collider the size of the sprite in world units (the old one, resized, stands in for a
  // removed and re-added one); a tap on it does nothing.
  auto* collider = gameObject().GetComponent<engine::BoxCollider>();
  if (!collider) collider = &gameObject().AddComponent<engine::BoxCollider>();
  const engine::Rect& r = ad.spriteRunTime->rect();
  const float ppu = ad.spriteRunTime->pixelsPerUnit();
  // A 256x128 sprite at 100 pixels per unit gives a collider of 2.56 by 1.28, with a fixed depth
  // of 0.2.
  collider->size = engine::Vector3(r.width / ppu, r.height / ppu, 0.2f);
}

// Scene 0 leads to scene 1, and any other scene leads to 0.
void ServerIconAD::SwitchScene() {
  engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().buildIndex == 0 ? 1 : 0);
}

void ServerIconAD::Update() {
  // The back key switches scenes only from a menu that shows the panel to another such
  // menu: in the race, the start-up scene and elsewhere it keeps its own meaning.
  if (!host_ || !engine::Input::GetKeyDown(engine::KeyCode::Escape)) return;
  // Must follow the same rule as SwitchScene, or the check below would test a different scene from
  // the one that is loaded.
  const int target = engine::SceneManager::GetActiveScene().buildIndex == 0 ? 1 : 0;
  // panelScenes_ holds scenes whose host has been adopted, so the key works once the target menu
  // has been loaded before.
  if (std::find(panelScenes_.begin(), panelScenes_.end(), target) == panelScenes_.end()) return;
  const double now = engine::Time::realtimeSinceStartup;
  // Real time is used so that a paused or slowed game clock does not stretch the gap. A second
  // press within one second is ignored.
  if (now - lastEscape <= 1.0) return;
  lastEscape = static_cast<float>(now);
  SwitchScene();
}

// Points this object at the widgets of a newly loaded menu. The scene's build index is recorded
// once and stays in panelScenes_ after Release, which is how Update knows the menus it may switch
// to.
void ServerIconAD::Adopt(MoreGamesHost& host) {
  host_ = &host;
  if (const engine::Scene* scene = host.gameObject().scene();
      scene && std::find(panelScenes_.begin(), panelScenes_.end(), scene->buildIndex()) == panelScenes_.end())
    panelScenes_.push_back(scene->buildIndex());
  AdsPanel = host.AdsPanel;
  iconsPlacements = host.iconsPlacements;
  moreGamesButton = host.moreGamesButton;
  // The new scene's placements may start out active, so all are hidden first and then as many as
  // the feed fills are revealed. If the feed is still on its way, ProcessFeed does the revealing
  // later.
  for (engine::GameObject* placement : iconsPlacements)
    if (placement) placement->SetActive(false);
  RevealPlacements();
}

void ServerIconAD::Release(MoreGamesHost& host) {
  // A new scene's host may be adopted before the old one is destroyed; the old host's late release
  // must not clear the new one's pointers.
  if (host_ != &host) return;
  host_ = nullptr;
  AdsPanel = nullptr;
  iconsPlacements.clear();
  moreGamesButton = nullptr;
}

}  // namespace game
