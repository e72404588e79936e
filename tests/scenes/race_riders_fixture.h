#pragma once
// The race scene as the game loads it, for the riders' behaviour on the real scene: a fresh
// in-memory settings store and game state, the build list with the race at index 4, and a
// race started at a level with a bike.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "core/game_manager.h"
#include "platform/audio/audio_listener.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/core/world.h"
#include "platform/prefs/player_prefs.h"
#include "platform/prefs/prefs_store.h"
#include "race/play.h"
#include "scenes/race_scene.h"

namespace game::testing {

class RaceRidersTest : public ::testing::Test {
 protected:
  RaceRidersTest() : prefs_(engine::PrefsStore::InMemory()) {
    engine::PlayerPrefs::SetStore(prefs_.get());
    engine::LogSink::Instance().Clear();
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
    auto empty = [](engine::Scene&) { engine::GameObject::Create("SceneRoot"); };
    world.SetBuildList({{"Startup", empty},
                        {"0_MainMenu", empty},
                        {"Garage", empty},
                        {"Loading Screen", empty},
                        {"4_Gamplay", BuildRaceScene}});
  }
  ~RaceRidersTest() override {
    engine::PlayerPrefs::SetStore(nullptr);
    engine::AudioListener::Reset();
    GameManager::ResetForNewRun();
    engine::Time::timeScale = 1.0f;
  }

  play& Race(int level, int bike = 1) {
    GameManager::currentLevel = level;
    engine::PlayerPrefs::SetInt("thatbike", bike);
    world.LoadScene("4_Gamplay");
    world.Frame();
    start_ = engine::Time::time;
    if (!play::playScript) throw std::runtime_error("the race scene has no race controller");
    return *play::playScript;
  }
  void RunTo(double raceSeconds) {
    while (engine::Time::time - start_ < raceSeconds) world.Frame();
  }
  double raceTime() const { return engine::Time::time - start_; }
  engine::GameObject& Obj(const std::string& path) {
    engine::GameObject* o = world.FindPath(path, true);
    if (!o) throw std::runtime_error("the race scene has no object " + path);
    return *o;
  }

  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
  double start_ = 0;
};

}  // namespace game::testing
