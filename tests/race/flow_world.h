/*
 * Base for test fixtures that need the engine's process-wide services in a known state. The
 * constructor points those services at state belonging to this test and starts online; a test may
 * then change them freely, because the destructor puts preferences, listener, game state and time
 * scale back for the next one.
 */
#pragma once
// A world on the simulated clock with fresh settings, game state, log, listener and time
// scale, and a switch for the device's network connection.
#include <gtest/gtest.h>

#include <memory>
#include <string_view>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/device/device_service.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "platform/sdk/ad_request_log.h"

namespace game::testing {

class FlowWorld : public ::testing::Test {
 protected:
  FlowWorld() : prefs_(engine::PrefsStore::InMemory()) {
    engine::PlayerPrefs::SetStore(prefs_.get());
    engine::LogSink::Instance().Clear();
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
    SetOnline(true);
  }
  // This body runs before the members are destroyed, so PlayerPrefs lets go of the store while
  // prefs_ still owns it.
  ~FlowWorld() override {
    engine::PlayerPrefs::SetStore(nullptr);
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
    engine::Time::timeScale = 1.0f;
  }

  static void SetOnline(bool on) {
    engine::DeviceService::Instance().SetReachabilityOverride(
        on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork : engine::NetworkReachability::NotReachable);
  }
  static bool Logged(std::string_view text) { return engine::LogSink::Instance().Contains(text); }
  static size_t LogCount(std::string_view text) { return engine::LogSink::Instance().Count(text); }
  static size_t AdRequests(std::string_view request) { return engine::AdRequestLog::Instance().Count(request); }
  void UseFrameSeconds(double s) { world.simulatedClock()->SetFrameSeconds(s); }

  // Declared before world, so it is built first and outlives it.
  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
};

}  // namespace game::testing
