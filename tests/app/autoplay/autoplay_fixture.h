#pragma once
// An autoplay session on the game's own build list, in this process: the start-up scene,
// the main menu and the race scene of a level, ridden frame by frame.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/autoplay_session.h"
#include "app/runtime.h"
#include "core/game_manager.h"
#include "platform/core/game_object.h"
#include "platform/physics/rigidbody.h"

namespace app::testing {

using engine::GameObject;

class AutoplayRace : public ::testing::Test {
 protected:
  // A fresh run of the game on settings in memory, before any session.
  void OpenRuntime() {
    game::GameManager::ResetForNewRun();
    RuntimeOptions ro;
    ro.memoryPrefs = true;
    ro.echoLog = false;
    std::string error;
    runtime = Runtime::Open(ro, error);
    ASSERT_TRUE(runtime) << error;
  }
  void Open(int level, int bike = 1) {
    OpenRuntime();
    if (!runtime) return;
    std::string error;
    AutoplaySettings s;
    s.level = level;
    s.bike = bike;
    session = std::make_unique<AutoplaySession>(runtime->world(), s);
    ASSERT_TRUE(session->ReachMainMenu(error)) << error;
    EXPECT_EQ(session->warnings(), "");
    ASSERT_TRUE(session->LoadRace(error)) << error;
    WaitForRace();
  }
  void WaitForRace() {
    for (int f = 0; f < 600 && session->phase() == RacePhase::Loading; ++f) session->Frame();
    ASSERT_NE(session->phase(), RacePhase::Loading) << "the race scene did not come up";
    ASSERT_NE(session->race(), nullptr);
  }
  void RunTo(double seconds) {
    while (session->raceTime() < seconds - 1e-9) session->Frame();
  }
  void TearDown() override {
    session.reset();
    runtime.reset();
    game::GameManager::ResetForNewRun();
  }
  static float Drag(GameObject* o) { return o->GetComponent<engine::Rigidbody>()->drag; }

  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<AutoplaySession> session;
};

}  // namespace app::testing
