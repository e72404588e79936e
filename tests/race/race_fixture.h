#pragma once
// A small race scene for the race controller's tests: every object `play` references, with
// the children it looks for, but no track geometry, so a race builds in a frame. Start
// points are spaced out and turned so placements can be told apart.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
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

namespace game::testing {

// Start point k of the fixture: PlayerPos k at (10k, 0, 5), AIPOS k at (10k, 0, -5), yaw 7k.
engine::Vector3 PlayerStartPosition(int k);
engine::Vector3 RivalStartPosition(int k);
float StartYaw(int k);

struct RaceFixtureOptions {
  bool withAdManager = true;   // a manager that records requests (its networks never start)
  bool withRaceTimer = true;
  std::function<void(play&)> edit;  // changes to the scene data before it wakes
};

// Builds the fixture scene into the scene being built.
void BuildRaceFixture(const RaceFixtureOptions& options);

class RaceTest : public ::testing::Test {
 protected:
  RaceTest();
  ~RaceTest() override;

  // Stores the level and bike as the menus do and loads the race scene; returns after the
  // frame in which the controller's start step ran.
  play& StartRace(int level, int bike = 1);
  // Runs frames until this much game time has passed since the start step.
  void RunToRaceTime(double seconds);
  double raceTime() const { return engine::Time::time - startTime_; }
  void UseFrameSeconds(double s);

  engine::GameObject& Obj(const std::string& path);  // inactive objects too; fails the test if absent
  static bool Logged(std::string_view text) { return engine::LogSink::Instance().Contains(text); }
  size_t AdRequests(std::string_view request) const;
  size_t AnalyticsCount(std::string_view eventId) const;
  int vibrations() const;

  RaceFixtureOptions options;
  std::unique_ptr<engine::PrefsStore> prefs_;
  engine::World world;
  double startTime_ = 0;
};

}  // namespace game::testing
