/*
 * A test derives from PromoWorld, sets feedUrl and the server's routes, calls LoadMenu, and then
 * runs frames until what it waits for has happened. LoadMenu makes the world call BuildMenu, which
 * creates the fetcher, the host and the placements and leaves pointers to them in the fixture. The
 * log, the preferences and the web and device services are reached through shared instances, so
 * the constructor clears the log and installs a private preference store.
 */
#pragma once
// A World for the cross-promotion tests: build index 0 an empty start-up scene, 1 a menu with
// the more-games panel (three placements), a loopback server for the feed and the icons,
// and frames that let real time pass while a download runs.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/device/application.h"
#include "platform/device/device_service.h"
#include "platform/net/loopback_server.h"
#include "platform/net/web_request_service.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/ui/graphic.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_factory.h"
#include "services/promo/more_games_host.h"
#include "services/promo/server_icon_ad.h"
#include "services/promo/ts_icon_ads.h"

namespace game::testing {

// The strings are pasted in unescaped, so a quote or a closing brace in them would change how the
// feed is cut.
inline std::string Entry(int id, const std::string& bundle, bool active, const std::string& link) {
  return R"({"id":)" + std::to_string(id) + R"(,"bundle_id":")" + bundle + R"(","image_url":"","active":)" +
         (active ? "true" : "false") + R"(,"image_link":")" + link + R"(","hit_link":""})";
}
inline std::string Feed(const std::vector<std::string>& entries) {
  std::string out = "[";
  for (size_t i = 0; i < entries.size(); ++i) out += (i ? "," : "") + entries[i];
  return out + "]";
}

class PromoWorld : public ::testing::Test {
 protected:
  static constexpr int kPlacements = 3;

  PromoWorld() : prefs_(engine::PrefsStore::InMemory()) {
    engine::LogSink::Instance().Clear();
    engine::PlayerPrefs::SetStore(prefs_.get());
    std::string error;
    // EXPECT, because gtest's ASSERT macros return from the function and cannot be used in a
    // constructor.
    EXPECT_TRUE(server.Start(error)) << error;
    world.SetBuildList({{"Startup", [](engine::Scene&) { engine::GameObject::Create("Startup"); }},
                        {"Menu", [this](engine::Scene&) { BuildMenu(); }}});
  }
  // Runs before the members are destroyed, so PlayerPrefs lets go of the store while it still
  // exists.
  ~PromoWorld() override { engine::PlayerPrefs::SetStore(nullptr); }

  void BuildMenu() {
    ++menuBuilds;
    // feedUrl is read at this moment: set it before LoadMenu, as a later change reaches only a
    // fetcher built later.
    engine::GameObject::Create("ServerIconAD").AddComponent<ServerIconAD>().fetchURL = feedUrl;
    host = &engine::GameObject::Create("MoreGamesHost").AddComponent<MoreGamesHost>();
    engine::Transform& canvas = engine::ui::CreateCanvas("Canvas").transform();
    engine::GameObject& panel = engine::ui::CreatePanel("AdsPanel", canvas, {0, 0}, {1, 1}, {0, 0}, {0, 0}).gameObject();
    panel.SetActive(false);
    host->AdsPanel = &panel;
    host->moreGamesButton = &engine::ui::CreateButton("MoreGames", canvas, "MORE GAMES", {0, 0}, {100, 40}).gameObject();
    // The earlier menu's buttons went with its scene, so their pointers must not stay in the list.
    placements.clear();
    for (int i = 0; i < kPlacements; ++i) {
      engine::Button& b = engine::ui::CreateButton("Icon" + std::to_string(i), panel.transform(), "", {0, 0}, {50, 50});
      // Placement i shows entry i of the filtered feed.
      b.gameObject().AddComponent<TSIconAds>().indexOfAd = i;
      b.gameObject().GetComponent<engine::Image>()->color = {0.2f, 0.4f, 0.9f, 1};  // as the interface theme tints buttons
      host->iconsPlacements.push_back(&b.gameObject());
      placements.push_back(&b.gameObject());
    }
  }

  // The menu, built at the start of the next frame.
  void LoadMenu() {
    world.LoadScene(1);
    world.Frame();
  }
  void Frame() {
    world.Frame();
    // Gives the loopback transfers real time to move. Frames alone could use up a game-time limit
    // before the server had answered.
    web().WaitForActivity(2);
  }
  // Frames until the condition holds or that much game time passed; true when it held.
  bool RunUntil(const std::function<bool()>& done, double gameSeconds = 30) {
    // Two limits apply: game time is the one a test reasons about, and 20 seconds of wall clock
    // stop a hang. The condition is tested before the first frame and again after the last.
    const double end = engine::Time::time + gameSeconds;
    const auto wallEnd = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (engine::Time::time >= end || std::chrono::steady_clock::now() > wallEnd) return false;
      Frame();
    }
    return true;
  }
  void RunFor(double gameSeconds) {
    // The condition never holds, so the time simply runs out; the wall-clock limit applies here
    // too.
    RunUntil([] { return false; }, gameSeconds);
  }
  bool RunUntilFetched(double gameSeconds = 30) {
    // The instance is null until a menu has been built. A malformed feed never sets adsFetched, so
    // this then returns false at the limit.
    return RunUntil([] { return ServerIconAD::serverAdInstance && ServerIconAD::serverAdInstance->adsFetched; }, gameSeconds);
  }
  size_t Requests(const std::string& path) const {
    size_t n = 0;
    for (const auto& p : server.requests()) n += p == path;
    return n;
  }

  // Not checked for null: valid only between LoadMenu and the destruction of the fetcher.
  ServerIconAD& ads() { return *ServerIconAD::serverAdInstance; }
  TSIconAds& icon(int i) { return *placements[static_cast<size_t>(i)]->GetComponent<TSIconAds>(); }
  engine::WebRequestService& web() { return engine::WebRequestService::Instance(); }
  engine::DeviceService& device() { return engine::DeviceService::Instance(); }
  static bool Logged(const std::string& fragment) { return engine::LogSink::Instance().Contains(fragment); }
  static bool LoggedError(const std::string& fragment) {
    for (const auto& e : engine::LogSink::Instance().entries())
      if (e.level == engine::LogLevel::Error && e.text.find(fragment) != std::string::npos) return true;
    return false;
  }
  void ServeFeed(const std::string& body) {
    // The body is captured by value because the handler answers long after this call has returned.
    server.Route("/feed", [body](const std::string&) { return engine::LoopbackReply{200, "application/json", body, {}, {}}; });
  }

  // Members are destroyed from the bottom up: the world first, then the server, then this store.
  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::LoopbackServer server;
  std::string feedUrl;
  engine::World world;
  MoreGamesHost* host = nullptr;
  std::vector<engine::GameObject*> placements;
  int menuBuilds = 0;
};

}  // namespace game::testing
