#pragma once
// A fresh world on the simulated clock for the effects, with a few helpers: run to a moment
// measured from the start of the test, count error lines, and a race controller stand-in for
// the race-running gate.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "race/flow_world.h"
#include "race/play.h"

namespace game::testing {

class EffectsWorld : public FlowWorld {
 protected:
  ~EffectsWorld() override { play::playScript = nullptr; }

  // Frames up to the last one at or before `seconds` of game time since the world began, so
  // "at 0.99 s" never reads the frame after 1 s. Components made between frames start in the
  // next one, a frame after the time they were made at; those that act on enable act at once.
  // A stopped clock (time scale 0) fails the test instead of running on for ever.
  void RunTo(double seconds) {
    const double frame = world.simulatedClock()->frameSeconds();
    for (int guard = 0; engine::Time::time + frame * engine::Time::timeScale <= seconds + 1e-6; ++guard) {
      ASSERT_LT(guard, 100000) << "the game clock stopped at " << engine::Time::time << " s";
      world.Frame();
    }
  }
  static size_t Errors() {
    const auto& e = engine::LogSink::Instance().entries();
    return static_cast<size_t>(
        std::count_if(e.begin(), e.end(), [](const engine::LogEntry& l) { return l.level == engine::LogLevel::Error; }));
  }
  static std::string FirstError() {
    for (const auto& l : engine::LogSink::Instance().entries())
      if (l.level == engine::LogLevel::Error) return l.text;
    return "";
  }
  // The race controller as the gate reads it, without building a race.
  void StartRace(bool started) {
    play::playScript = &race_;
    race_.levelStarted = started;
  }

 private:
  play race_;
};

}  // namespace game::testing
