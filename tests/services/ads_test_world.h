#pragma once
// A World with the start-up scene and the main-menu stand-in as its build list, a fresh
// settings store and a chosen ad sandbox profile, stepped on the simulated clock.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_sandbox.h"
#include "platform/sdk/full_screen_presenter.h"
#include "platform/sdk/primary_network.h"
#include "platform/sdk/secondary_network.h"
#include "scenes/startup_scene.h"
#include "services/ads/velko_ads_network.h"
#include "main_menu_stand_in.h"

namespace game::testing {

class AdsWorld {
 public:
  explicit AdsWorld(const std::string& profile = "default",
                    const std::function<void(engine::AdSandboxProfile&)>& edit = nullptr)
      : prefs_(engine::PrefsStore::InMemory()) {
    engine::LogSink::Instance().Clear();
    engine::PlayerPrefs::SetStore(prefs_.get());
    world_.SetBuildList({{"Startup", BuildStartupScene}, {"0_MainMenu", BuildMainMenuStandIn}});
    EXPECT_TRUE(engine::AdSandbox::SetProfile(profile));
    if (edit) edit(engine::AdSandbox::Instance().mutableProfile());
  }
  ~AdsWorld() { engine::PlayerPrefs::SetStore(nullptr); }

  // Loads the start-up scene; it is built at the start of the next frame.
  void Start() {
    world_.LoadScene(0);
    world_.Frame();
  }
  void Run(double seconds) { world_.RunFor(seconds); }
  // Steps frames until the condition holds; the real time it first held, or -1.
  double RunUntil(const std::function<bool()>& condition, double maxSeconds) {
    double end = now() + maxSeconds;
    while (now() < end) {
      world_.Frame();
      if (condition()) return now();
    }
    return -1;
  }

  engine::World& world() { return world_; }
  VelkoAdsNetwork& ads() { return *VelkoAdsNetwork::instance; }
  engine::PrimaryAdNetwork& primary() { return engine::PrimaryAdNetwork::Instance(); }
  engine::SecondaryAdNetwork& secondary() { return engine::SecondaryAdNetwork::Instance(); }
  engine::FullScreenAdPresenter& screen() { return engine::FullScreenAdPresenter::Instance(); }
  std::string scene() { return world_.activeScene().name(); }
  static double now() { return engine::Time::realtimeSinceStartup; }
  static bool Logged(const std::string& fragment) { return engine::LogSink::Instance().Contains(fragment); }
  static size_t LogCount(const std::string& fragment) { return engine::LogSink::Instance().Count(fragment); }
  // Index of the first log line containing the fragment, or -1.
  static int LogIndex(const std::string& fragment) {
    const auto& e = engine::LogSink::Instance().entries();
    for (size_t i = 0; i < e.size(); ++i)
      if (e[i].text.find(fragment) != std::string::npos) return static_cast<int>(i);
    return -1;
  }
  static bool LoggedError(const std::string& text) {
    for (const auto& e : engine::LogSink::Instance().entries())
      if (e.level == engine::LogLevel::Error && e.text == text) return true;
    return false;
  }

 private:
  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world_;
};

// Counts the calls of a rewarded request's two callbacks.
struct RewardCounter {
  int success = 0;
  int fail = 0;
  VelkoAdsNetwork::Action Success() {
    return [this] { ++success; };
  }
  VelkoAdsNetwork::Action Fail() {
    return [this] { ++fail; };
  }
};

}  // namespace game::testing
