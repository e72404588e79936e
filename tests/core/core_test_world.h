#pragma once
// A simulated-clock world with a fresh in-memory settings store, a fresh game state and a
// clean log, for the game's shared-state tests.
#include <gtest/gtest.h>

#include <memory>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"

namespace game::testing {

class CoreWorld : public ::testing::Test {
 protected:
  CoreWorld() : prefs_(engine::PrefsStore::InMemory()) {
    engine::PlayerPrefs::SetStore(prefs_.get());
    engine::LogSink::Instance().Clear();
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
  }
  ~CoreWorld() override {
    engine::PlayerPrefs::SetStore(nullptr);
    GameManager::ResetForNewRun();
  }
  static bool Logged(std::string_view text) { return engine::LogSink::Instance().Contains(text); }
  static size_t LogCount(std::string_view text) { return engine::LogSink::Instance().Count(text); }

  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
};

}  // namespace game::testing
